// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/zentravcalendar_export.h>

#include <QLocale>
#include <QString>

namespace Zentrav {

/// Installs the component's translation for \p locale into the application, replacing one that
/// this call installed before, so that every text the control shows or gives to assistive
/// technologies reads in that language. Call it after the QCoreApplication is made.
///
/// The translations are read from \p directory, or when it is empty from where they were
/// installed beside the library (share/zentrav/translations under its prefix). Returns false,
/// and leaves the texts as they are, when there is no translation for the locale.
ZENTRAVCALENDAR_EXPORT bool installTranslation(const QLocale &locale = QLocale(),
                                               const QString &directory = QString());

} // namespace Zentrav
