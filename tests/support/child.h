// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QWidget>

namespace TestSupport {

// The child of a window with this object name; the test cannot go on without it.
template<typename T = QWidget>
T *child(const QObject &parent, const char *name)
{
    T *found = parent.findChild<T *>(QLatin1StringView(name));
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(parent.objectName()),
               T::staticMetaObject.className(), name);
    return found;
}

} // namespace TestSupport
