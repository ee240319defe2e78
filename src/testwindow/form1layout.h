// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>
#include <string_view>

// The main window's controls in one table: what each is, what it says, where it sits in twips
// and where it stands in the tab order. The window is built from it, and so is the start-up
// benchmark's bare window, so that the two cannot drift apart.
namespace Form1Layout {

enum class Kind { Label, Button, CheckBox, Slider, Calendar, DatePicker };

struct Rect
{
    double left, top, width, height;
};

struct Control
{
    std::string_view name;
    Kind kind;
    std::u16string_view caption;
    Rect twips;
    int tabIndex; // -1 for a control that takes no focus
};

// The window's client area when it opens.
inline constexpr Rect clientArea = { 3600, 2865, 8355, 6105 };

// In the order the controls are made, which is also their stacking order.
inline constexpr Control controls[] = {
    { "Label1", Kind::Label, u"Hour Height", { 120, 240, 1455, 375 }, -1 },
    { "lblPosition", Kind::Label, u"10 Pixels", { 1800, 720, 2055, 255 }, -1 },
    { "btnInsert", Kind::Button, u"&Insert Appointment", { 4080, 1680, 2175, 375 }, 0 },
    { "Slider1", Kind::Slider, u"", { 1800, 120, 6375, 495 }, 1 },
    { "InsertFullDayAppt",
      Kind::Button,
      u"Insert Full Day Appointment",
      { 4080, 1200, 2175, 375 },
      2 },
    { "ShowUI", Kind::Button, u"Show Dialog", { 6360, 1200, 1815, 375 }, 3 },
    { "DatePicker", Kind::CheckBox, u"Show Date Picker", { 4320, 720, 1695, 255 }, 4 },
    { "btnRemoveAll", Kind::Button, u"Remove All", { 6360, 1680, 1815, 375 }, 5 },
    { "chkUseMilitaryTime", Kind::CheckBox, u"Use military time", { 6120, 720, 2055, 255 }, 6 },
    { "Calendar1", Kind::Calendar, u"", { 240, 2280, 7935, 3735 }, 7 },
    { "Label2", Kind::Label, u"Workday- 0 to 24 hour interval", { 120, 840, 1335, 255 }, -1 },
    { "Label4", Kind::Label, u"To", { 1320, 1320, 375, 255 }, -1 },
    { "btnSetWorkDay", Kind::Button, u"Set WorkDay", { 120, 1680, 2775, 375 }, 8 },
    { "DTPicker1", Kind::DatePicker, u"", { 120, 1200, 1095, 375 }, 9 },
    { "DTPicker2", Kind::DatePicker, u"", { 1800, 1200, 1095, 375 }, 10 },
};

inline constexpr std::size_t controlCount = std::size(controls);

// The row of the control with this name and kind; used in constant expressions only, so that a
// name or kind that is not in the table stops the build.
consteval std::size_t indexOf(std::string_view name, Kind kind)
{
    for (std::size_t i = 0; i < controlCount; ++i) {
        if (controls[i].name == name) {
            if (controls[i].kind != kind)
                throw "the control is of another kind";
            return i;
        }
    }
    throw "no control of that name";
}

// The number of tab stops; their indices run from 0 without gaps or repeats.
consteval int tabStopCount()
{
    int count = 0;
    for (const Control &c : controls)
        count += c.tabIndex >= 0 ? 1 : 0;
    for (int index = 0; index < count; ++index) {
        int holders = 0;
        for (const Control &c : controls)
            holders += c.tabIndex == index ? 1 : 0;
        if (holders != 1)
            throw "the tab indices are not 0, 1, 2, ... once each";
    }
    return count;
}

inline constexpr int tabStops = tabStopCount();

} // namespace Form1Layout
