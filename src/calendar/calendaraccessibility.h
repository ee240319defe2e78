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
// The selection became the appointment at a day index of the active column (-1: none).
void selectionChanged(Calendar *calendar, qsizetype index);
// One of several selected came into the selection or left it; by column and day index.
void selectionEdited(Calendar *calendar, qsizetype column, qsizetype index, bool added);
// The current one of several selected is now the one at a day index of the active column.
void currentFocused(Calendar *calendar, qsizetype index);
// The slot cursor moved to a slot (by index) or got the focus back.
void slotFocused(Calendar *calendar, int slot);

} // namespace CalendarAccessibility

} // namespace Zentrav
