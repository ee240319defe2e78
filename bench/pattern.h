// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "daylayout.h"

#include <Zentrav/datetime.h>

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <vector>

// The two patterns of appointments the benchmarks fill a day with, with Qt Core only, so that
// the tests can lay out the very days the figures are measured on.
namespace workload {

using Zentrav::DayLayout;

// The view the figures are measured in (see workload.h).
inline constexpr int ViewWidth = 1000;
inline constexpr int ViewHeight = 800;
inline constexpr int HourHeight = 40;
inline constexpr qint64 ScrollTo = 10 * Zentrav::DateTime::MSecsPerHour;
// The line height the minimum block length is worked out from when no font can be asked.
inline constexpr int FallbackLineHeight = 18;

inline constexpr qint64 Minute = 60'000;

// The five sample meetings, in minutes from midnight, in the order "Insert Appointment" adds them.
inline constexpr std::array<std::array<qint64, 2>, 5> sampleMeetings = { {
        { 9 * 60, 9 * 60 + 45 },
        { 9 * 60 + 30, 11 * 60 },
        { 12 * 60 + 30, 14 * 60 },
        { 10 * 60, 12 * 60 + 45 },
        { 11 * 60, 13 * 60 },
} };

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

// The first n appointments of the pattern, in the order they are added.
std::vector<Item> items(Pattern pattern, qsizetype n);

// The spans the calendar lays out for these items: clipped to the day.
std::vector<DayLayout::Span> spans(const std::vector<Item> &items);

} // namespace workload
