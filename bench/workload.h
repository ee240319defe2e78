// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"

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

inline constexpr int ViewWidth = 1000;
inline constexpr int ViewHeight = 800;
inline constexpr int HourHeight = 40;
inline constexpr qint64 ScrollTo = 10 * DateTime::MSecsPerHour;
// The line height the minimum block length is worked out from when no font can be asked.
inline constexpr int FallbackLineHeight = 18;

// Sample: the five sample meetings over and over; Random: drawn times; Distinct: the random
// times, each appointment with a subject and note of its own.
enum class Pattern { Sample, Random, Distinct };

const char *name(Pattern pattern);

// The 32-bit generator the random pattern draws from.
class Mulberry32
{
public:
    explicit Mulberry32(std::uint32_t seed)
        : m_state(seed)
    { }

    std::uint32_t next()
    {
        m_state += 0x6D2B79F5u;
        std::uint32_t t = m_state;
        t = (t ^ (t >> 15)) * (t | 1u);
        t ^= t + (t ^ (t >> 7)) * (t | 61u);
        return t ^ (t >> 14);
    }

    // floor(u * n / 2^32) for the next draw u.
    std::uint32_t below(std::uint32_t n)
    {
        return std::uint32_t((std::uint64_t(next()) * n) >> 32);
    }

private:
    std::uint32_t m_state;
};

// One appointment of a pattern, in milliseconds from the shown day's midnight; the end may lie
// past midnight.
struct Item
{
    qint64 start;
    qint64 end;
    int subject; // 0..4: which of the five shared subjects; -1: texts of its own
};

// The texts of the distinct pattern, one subject and one note per appointment, generated
// before they are added so that a timed addition does not include making them.
struct Texts
{
    std::vector<QString> subjects;
    std::vector<QString> notes;
};

// The first n appointments of the pattern, in the order they are added.
std::vector<Item> items(Pattern pattern, qsizetype n);

// The spans the calendar lays out for these items: clipped to the day.
std::vector<DayLayout::Span> spans(const std::vector<Item> &items);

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
