// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <Zentrav/datetime.h>

#include <QStringView>

// Reads a time of day written as hours (one or two digits), ":" or "." and two minute digits,
// hours 0-23 and minutes 0-59, and gives it as a DateTime with day part 0: "9:00" and "09.00"
// are both 0.375. Anything else (empty text, spaces, "24:00", "9:5") throws ConversionFailure.
Zentrav::DateTime timeTextToDateTime(QStringView text);
