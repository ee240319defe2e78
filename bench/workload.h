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
// hour, scrolled to 10:00, filled with one of three patterns of appointments.
namespace workload {

using Zentrav::Calendar;
using Zentrav::DateTime;
using Zentrav::DayLayout;

// The texts of the distinct pattern, one subject and one note per appointment, generated
// before they are added so that a timed addition does not include making them.
struct Texts
{
    std::vector<QString> subjects;
    std::vector<QString> notes;
};

// The five texts every appointment of sample and random shares, so that their figures exclude
// per-appointment text.
const QString &subject(int index);
const QString &note();

// The i-th appointment's own subject and note in the distinct pattern: a few words drawn from
// a generator seeded with i, 20 to 60 characters each.
QString distinctSubject(qsizetype i);
QString distinctNote(qsizetype i);
// The own texts of the first n appointments (empty for the patterns that share theirs).
Texts texts(Pattern pattern, qsizetype n);

// A time of the shown day: day part 0 when it lies within the day, otherwise dated to the day
// after the calendar's date (an end past midnight).
DateTime timeOf(const Calendar &calendar, qint64 msecsFromMidnight);

// A calendar set up as the workload says; call before adding anything.
void setUp(Calendar &calendar);
// Adds the items through the public API. An item with texts of its own takes them from
// texts when given, and has them generated on the spot otherwise.
void add(Calendar &calendar, const std::vector<Item> &items, const Texts *texts = nullptr);
// One click of "Insert Appointment": the five sample meetings.
void addFive(Calendar &calendar);

} // namespace workload
