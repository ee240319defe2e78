// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>
#include <QStringView>

// Times in test fixtures, written as "H:MM": "9:30" is half past nine, "24:00" the end of the
// day and "-5:00" five hours before the day begins.
namespace TestSupport {

constexpr qint64 MSecsPerMinute = 60'000;

// "H:MM" -> milliseconds from midnight.
inline qint64 hourMinute(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative)
        text = text.mid(1);
    const qsizetype colon = text.indexOf(u':');
    const qint64 minutes = text.left(colon).toInt() * 60 + text.mid(colon + 1).toInt();
    return (negative ? -minutes : minutes) * MSecsPerMinute;
}

// Milliseconds from midnight -> "H:MM", whole minutes, never negative.
inline QString hourMinuteText(qint64 msecs)
{
    return QStringLiteral("%1:%2")
            .arg(msecs / (60 * MSecsPerMinute))
            .arg(msecs / MSecsPerMinute % 60, 2, 10, QLatin1Char('0'));
}

} // namespace TestSupport
