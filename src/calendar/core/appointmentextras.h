// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QSharedData>
#include <QString>
#include <QVariant>

namespace Zentrav {

// What only some appointments have (those read from a model, mostly), kept behind one shared
// pointer so that the others do not pay for it: Appointment holds it, and so may the store.
class AppointmentExtras : public QSharedData
{
public:
    QString location;
    QVariant identifier;
    QString resource; // the store keeps it in the entry, not here
    quint32 color = 0; // 0xAARRGGBB, 0 for none

    bool isEmpty() const { return isEmptyButResource() && resource.isEmpty(); }
    // What the store must keep beside the entry.
    bool isEmptyButResource() const
    {
        return location.isEmpty() && !identifier.isValid() && color == 0;
    }
};

} // namespace Zentrav
