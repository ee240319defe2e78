// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <functional>

namespace Zentrav {

class Calendar;

// What the calendar tells assistive technologies, without the widget knowing the accessibility
// framework: the framework's side lives in calendaraccessible.cpp alone. All do nothing while no
// assistive technology listens.
namespace CalendarAccessibility {

// Installs the accessibility factory for Calendar (once per process).
void install();
// True when an assistive technology (or a test's observer) listens.
bool anyoneListens();
// An appointment was added; `index` gives its day index when asked.
void childAdded(Calendar *calendar, const std::function<qsizetype()> &index);
// Children removed or replaced (another day).
void childrenChanged(Calendar *calendar);
// Children moved on screen: scrolled, resized, another hour height.
void childrenMoved(Calendar *calendar);
void selectionChanged(Calendar *calendar, qsizetype index);
// The slot cursor moved to a slot (by index) or got the focus back.
void slotFocused(Calendar *calendar, int slot);

} // namespace CalendarAccessibility

} // namespace Zentrav
