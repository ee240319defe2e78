// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"
#include "pattern.h"

#include <Zentrav/datetime.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace Zentrav {
class Calendar;
} // namespace Zentrav

// The workload every figure in docs/benchmarks.md is measured on, kept in one place so that the
// figures stay comparable with other day views: a 1000 x 800 view of one day at 40 pixels per
// hour, scrolled to 10:00, filled with one of two patterns of appointments.
namespace workload {

using Zentrav::Calendar;
using Zentrav::DateTime;
using Zentrav::DayLayout;

// The five texts every appointment shares, so that the figures exclude per-appointment text.
const QString &subject(int index);
const QString &note();

// A time of the shown day: day part 0 when it lies within the day, otherwise dated to the day
// after the calendar's date (an end past midnight).
DateTime timeOf(const Calendar &calendar, qint64 msecsFromMidnight);

// A calendar set up as the workload says; call before adding anything.
void setUp(Calendar &calendar);
// Adds the items through the public API.
void add(Calendar &calendar, const std::vector<Item> &items);
// One click of "Insert Appointment": the five sample meetings.
void addFive(Calendar &calendar);

} // namespace workload
