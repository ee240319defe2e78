// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "timetext.h"

#include <Zentrav/failure.h>

using namespace Zentrav;

namespace {

// Parses strictly by position: the length fixes where the separator must be, digit() gives -1 for
// anything but ASCII 0 to 9, and each departure from the form ends in fail(), which throws. What
// passes becomes minutes since midnight, divided by the 1440 of a day.
int digit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ? c.unicode() - '0' : -1;
}

[[noreturn]] void fail(QStringView text)
{
    throw ConversionFailure(QStringLiteral("The text \"%1\" is not a time of day (H:MM or H.MM).")
                                    .arg(text.left(64)));
}

} // namespace

DateTime timeTextToDateTime(QStringView text)
{
    // Other lengths also get 2 here, but the length test comes first and stops them before the
    // separator is read. "9:05" has its separator at 1 and its minutes at 2 and 3.
    const qsizetype separator = text.size() == 4 ? 1 : 2;
    if ((text.size() != 4 && text.size() != 5)
        || (text[separator] != QLatin1Char(':') && text[separator] != QLatin1Char('.')))
        fail(text);
    int hours = 0;
    for (qsizetype i = 0; i < separator; ++i) {
        const int d = digit(text[i]);
        if (d < 0)
            fail(text);
        hours = hours * 10 + d;
    }
    const int tens = digit(text[separator + 1]);
    const int units = digit(text[separator + 2]);
    if (tens < 0 || units < 0)
        fail(text);
    const int minutes = tens * 10 + units;
    if (hours > 23 || minutes > 59)
        fail(text);
    // One division of exact integers, so 09:00 is exactly 0.375.
    return DateTime(double(hours * 60 + minutes) / 1440.0);
}
