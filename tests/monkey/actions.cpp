// SPDX-FileCopyrightText: 2026 The Zentrav developers
//
// SPDX-License-Identifier: MIT

#include "actions.h"

#include "monkey.h"

#include <numeric>

namespace MonkeyTest {

namespace {

// Clicks on the calendar come most often: they reach the most code of the control.
constexpr Action table[] = {
    { 7, "Insert Appointment",
      [](Monkey &m) {
          // The text must be the button's object name: pressButton() aborts if the form has no
          // such child, and buttonClicked() compares the same name to choose how the model
          // changes.
          m.pressButton("btnInsert");
      } },
    { 7, "Insert Full-Day Appointment",
      [](Monkey &m) {
          m.pressButton("InsertFullDayAppt");
      } },
    { 4, "Remove All",
      [](Monkey &m) {
          m.pressButton("btnRemoveAll");
      } },
    { 3, "Set WorkDay",
      [](Monkey &m) {
          m.pressButton("btnSetWorkDay");
      } },
    { 4, "Show UI",
      [](Monkey &m) {
          // pressButton() draws the dialog plan for this name before clicking, because the dialog
          // opens and closes within the click and inspect() reads the plan meanwhile.
          m.pressButton("ShowUI");
      } },
    { 4, "toggle Date Picker",
      [](Monkey &m) {
          m.toggleDatePicker();
      } },
    { 5, "toggle military time",
      [](Monkey &m) {
          m.toggleMilitary();
      } },
    { 8, "slider key",
      [](Monkey &m) {
          m.sliderKey();
      } },
    { 5, "slider drag",
      [](Monkey &m) {
          m.sliderDrag();
      } },
    { 2, "slider track click",
      [](Monkey &m) {
          m.sliderTrackClick();
      } },
    { 5, "set a picker",
      [](Monkey &m) {
          m.setPicker();
      } },
    { 5, "picker key",
      [](Monkey &m) {
          m.pickerKey();
      } },
    { 6, "resize",
      [](Monkey &m) {
          m.resizeWindow();
      } },
    { 1, "minimise",
      [](Monkey &m) {
          m.minimize();
      } },
    { 1, "restore",
      [](Monkey &m) {
          // Rolled only while the window is not minimised, since step() handles a minimised one
          // without the table.
          m.restore();
      } },
    { 12, "click the hours",
      [](Monkey &m) {
          // The first flag chooses the full-day band over the hours, the second a double click.
          m.clickCalendar(false, false);
      } },
    { 7, "double click the hours",
      [](Monkey &m) {
          m.clickCalendar(false, true);
      } },
    { 3, "click the full-day band",
      [](Monkey &m) {
          m.clickCalendar(true, false);
      } },
    { 2, "double click the full-day band",
      [](Monkey &m) {
          m.clickCalendar(true, true);
      } },
    { 9, "calendar key",
      [](Monkey &m) {
          m.calendarKey();
      } },
    { 8, "drag in the hours",
      [](Monkey &m) {
          m.dragCalendar();
      } },
    { 5, "edit key",
      [](Monkey &m) {
          m.editKey();
      } },
    { 3, "columns",
      [](Monkey &m) {
          m.setColumns();
      } },
    { 3, "scroll sideways",
      [](Monkey &m) {
          m.scrollSideways();
      } },
    { 4, "column key",
      [](Monkey &m) {
          m.columnKey();
      } },
    { 5, "undo",
      [](Monkey &m) {
          m.undo();
      } },
    { 3, "redo",
      [](Monkey &m) {
          m.redo();
      } },
    { 3, "delete",
      [](Monkey &m) {
          m.deleteSelected();
      } },
    { 3, "copy",
      [](Monkey &m) {
          m.copy();
      } },
    { 2, "cut",
      [](Monkey &m) {
          m.cut();
      } },
    { 4, "paste",
      [](Monkey &m) {
          m.paste();
      } },
};

} // namespace

std::span<const Action> actions()
{
    // The span views a static array, so it stays valid for the whole run; its indices are those
    // actionIndex() returns.
    return table;
}

int totalWeight()
{
    // Summed on the first call and kept; the present weights give 113, so rolls run from 0 to 112.
    static const int total
            = std::accumulate(std::begin(table), std::end(table), 0,
                              [](int sum, const Action &a) { return sum + a.weight; });
    return total;
}

qsizetype actionIndex(int roll)
{
    for (qsizetype i = 0; i < qsizetype(std::size(table)); ++i) {
        // Each weight is a stretch of rolls: 6 becomes -1 at row 0, while 7 becomes 0 there and -7
        // at row 1. Reordering rows or changing weights alters what a seed replays.
        roll -= table[i].weight;
        if (roll < 0)
            return i;
    }
    // Reached when the roll is totalWeight() or more; a negative one would land on row 0.
    qFatal("roll past the action table");
}

} // namespace MonkeyTest
