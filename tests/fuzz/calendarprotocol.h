// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include "fuzzinput.h"

#include <QEvent>

#include <iterator>

// How fuzz_calendar reads its bytes, and how seed inputs are written to be read that way. The
// first byte says whether a click's listener removes every appointment; then one byte (and for
// some, a flag) picks each call, which reads its own arguments. The harness (calendarharness.cpp)
// decodes with FuzzInput, CalendarScript (calendarscript.h) encodes with FuzzOutput; both take
// every choice from here, and make_corpus checks that each seed decodes to the calls it was
// written as.
namespace CalendarProtocol {

enum class Op : uint8_t {
    AddAppointment,
    AddFullDayAppointment,
    RemoveAll,
    SetHourHeight,
    SetMilitaryTime,
    SetWorkDay,
    ScrollToTime,
    Resize,
    Render,
    HitTest,
    Mouse,
    ProcessEvents,
    SetDate,
    Key,
    InspectDay,
    Accessibility,
    ToolTip,
    ChangeLook,
    Drag,
    EditKey,
    SetEditable,
    SetTimeAxis,
};

inline const char *name(Op op)
{
    static const char *const names[] = {
        "AddAppointment",
        "AddFullDayAppointment",
        "RemoveAllAppointments",
        "setHourHeight",
        "setMilitaryTime",
        "SetWorkDay",
        "ScrollToTime",
        "resize",
        "render",
        "hit test",
        "mouse event",
        "processEvents",
        "setDate",
        "key press",
        "day inspection",
        "accessibility",
        "tool tip",
        "look",
        "drag",
        "edit key",
        "setEditable",
        "time axis",
    };
    return names[uint8_t(op)];
}

// What each value of the call byte, taken modulo the number of rows, picks. A row that reads a
// flag picks from two calls. Additions, mouse events and drags have two rows, so that they come
// twice as often as the rest. Rows are only ever added at the end, so that the call bytes
// which seeds and saved regressions are written with, each below the number of rows, keep their
// meaning.
struct OpByte
{
    Op op;
    bool readsFlag = false;
    Op ifFlag = op;
};

inline constexpr OpByte opBytes[] = {
    { Op::AddAppointment },
    { Op::AddAppointment },
    { Op::AddFullDayAppointment },
    { Op::RemoveAll },
    { Op::SetHourHeight },
    { Op::SetMilitaryTime },
    { Op::SetWorkDay },
    { Op::ScrollToTime },
    { Op::Resize },
    { Op::Render },
    { Op::HitTest },
    { Op::Mouse },
    { Op::Mouse },
    { Op::ProcessEvents },
    { Op::SetDate },
    { Op::Key },
    { Op::Accessibility, true, Op::InspectDay },
    { Op::ChangeLook, true, Op::ToolTip },
    { Op::Drag },
    { Op::Drag, true, Op::EditKey },
    { Op::SetEditable },
    { Op::SetTimeAxis },
};

inline Op readOp(FuzzInput &in)
{
    const OpByte &row = opBytes[in.byte() % std::size(opBytes)];
    return row.readsFlag && in.flag() ? row.ifFlag : row.op;
}

inline void writeOp(FuzzOutput &out, Op op)
{
    for (size_t i = 0; i < std::size(opBytes); ++i) {
        const OpByte &row = opBytes[i];
        if (row.op != op && row.ifFlag != op)
            continue;
        out.byte(uint8_t(i));
        if (row.readsFlag)
            out.flag(row.ifFlag == op);
        return;
    }
    qFatal("no call byte for %s", name(op));
}

// The choices that the calls' arguments begin with. Count ends each; a choice that takes the
// bytes beyond its enumerators is said so.

enum class TimeKind : uint8_t {
    RawBits, // the double's 8 bytes
    Edge, // one of edgeDouble()'s values
    TimeOfDay, // without a date, to the millisecond
    NearShownDay, // the shown day or one beside it, in whole minutes
    AnyInRange, // any day of the range, to the millisecond
    Float,
    Int32,
    Count
};

enum class TextKind : uint8_t {
    Empty,
    Utf16, // raw code units, lone surrogates and all
    Utf8, // raw bytes, invalid sequences included
    Long, // up to longestText: one code unit repeated, or a word with spaces
    LineBreaks,
    Surrogates, // picks from surrogateUnits
    Markup,
    Count
};

inline constexpr int longestShortText = 64;
inline constexpr qsizetype longestText = 100'000;
inline constexpr char16_t surrogateUnits[] = { 0xD800, 0xDBFF, 0xDC00, 0xDFFF, u'a', 0xFFFF, 0 };

enum class HourHeightKind : uint8_t {
    Raw,
    Extreme, // the smallest or the largest qint32
    NearRange, // just inside or outside the allowed range; also every byte value past it
    Count = 4
};

enum class DateKind : uint8_t {
    NearShownDay,
    AnyInRange,
    AnyQDate,
    JustOutside, // a few hundred days before or after the range
    Count
};

// QDate's own limits, in Julian days: about 292 million years either side of today.
inline constexpr qint64 firstJulianDay = -784'350'574'879;
inline constexpr qint64 lastJulianDay = 784'354'017'364;
// How far outside the range of appointments DateKind::JustOutside goes, in days.
inline constexpr int furthestOutside = 800;

enum class SizeKind : uint8_t {
    Any,
    Extremes, // each side 0 or the largest
    Moderate,
    Count
};

enum class LookKind : uint8_t { Locale, Font, Direction, Focus, Count };

// What a time axis call sets: hours shown from two raw bytes, a range collapsed or opened at
// whole minutes (an end of 0:00 is the end of the day), a slot length or snap step from a raw
// byte, or a zoom by the wheel with Control (a raw delta at a point) or by a zoom key.
enum class AxisKind : uint8_t { HoursShown, Collapse, Expand, SlotLength, SnapStep, Zoom, Count };
inline constexpr int offeredSlotMinutes[] = { 5, 10, 15, 20, 30, 60 };

enum class DayAction : uint8_t { Select, EnsureVisible, Click, DoubleClick, Count };

inline constexpr QEvent::Type mouseTypes[] = { QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                               QEvent::MouseButtonDblClick, QEvent::MouseMove };
inline constexpr Qt::MouseButton mouseButtons[]
        = { Qt::LeftButton, Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::NoButton };
inline constexpr Qt::Key keys[] = { Qt::Key_Up,    Qt::Key_Down,   Qt::Key_PageUp, Qt::Key_PageDown,
                                    Qt::Key_Home,  Qt::Key_End,    Qt::Key_Left,   Qt::Key_Right,
                                    Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter,  Qt::Key_A };
// The most points a drag passes through after its press.
inline constexpr int longestDrag = 6;
inline constexpr const char *localeNames[] = { "C", "en_US", "de_DE", "ar_EG", "ja_JP", "fa_IR" };

// How far from the shown day TimeKind::NearShownDay and DateKind::NearShownDay go, in days.
inline constexpr int timeNearDays = 1;
inline constexpr int dateNearDays = 2;
// How far outside the allowed hour heights HourHeightKind::NearRange goes.
inline constexpr int hourHeightMargin = 2;
// How far beyond the shown day's appointments an inspected index goes, on either side.
inline constexpr int inspectMargin = 2;
inline constexpr int largestFontPixels = 200;
// The pointer's reach: the widget and this far beyond its edges.
inline constexpr int pointerMargin = 64;
// How far beyond the widget's top left a render may start.
inline constexpr int renderMargin = 32;
// The largest calendar side and the largest rendered image side.
inline constexpr int largestSide = 20'000;
inline constexpr int largestImageSide = 512;

// An element's index in one of the tables above, for the encoder.
template<typename T, size_t N>
uint8_t indexOf(const T (&table)[N], T value)
{
    for (size_t i = 0; i < N; ++i) {
        if (table[i] == value)
            return uint8_t(i);
    }
    qFatal("no such value in the table");
}

} // namespace CalendarProtocol
