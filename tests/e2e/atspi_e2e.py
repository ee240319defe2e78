#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

"""Drives the test program over the accessibility bus, as a screen reader would.

Started by tests/e2e/run.sh, which provides the display, the window manager, the session bus
and the accessibility bus. This script starts the program, closes its start-up dialog, inserts
the sample appointments, reads and activates one, checks the message boxes the window answers
with, moves the calendar's slot cursor with the Down key and reads the slot it announces, sets
the slider's value as a screen reader does, changes the window's state through the
window manager (maximize and restore, again and again, minimize and back) while checking where
the calendar sits, crowds the day and opens the list of a "+N" marker from the keyboard and
then by pressing the marker's own button, clicks an entry of that list, and closes the window.
Every wait has a deadline; any failed check ends the run with a message, a dump of the program's
accessible tree and a non-zero status.

With --viewer it starts the day viewer of the examples on a copy of a weekly event
(tests/data/ical/weekly-sync.ics), selects the day's occurrence, moves it a step later with
Ctrl+Down, finds the question the calendar then asks, a menu of three entries announced by the
focus of its first one, chooses "Only this occurrence" through the entry's action and reads the
file back: the occurrence is now an override of its own, moved by the snap step.

With --week it starts the week program instead (tests/e2e/weekview.cpp): a calendar of seven
days side by side, which a screen reader meets as a table of quarter hours by days. It reads the
table's size, headers and cells, focuses the calendar, moves the slot cursor into the next day
with Ctrl+Right and a quarter hour on with Down, and reads the date and the time each focus
event announces.
"""

import contextlib
import math
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

CAPTION = "Zentrav 1.0 Control Test Program"
NOTE = "Note:\r\nRemember to bring cigars and whiskey"
MEETINGS = ["Meeting 1", "Meeting 2", "Meeting 3", "Meeting 4", "Meeting 5"]
BUTTONS = ["Insert Appointment", "Insert Full Day Appointment", "Show Dialog", "Remove All",
           "Set WorkDay"]
CHECK_BOXES = ["Show Date Picker", "Use military time"]
STEP_SECONDS = 10.0      # longest wait for any one thing to appear or go
START_SECONDS = 20.0     # the first start of a program on a cold CI machine is slower
EXIT_SECONDS = 10.0
MAXIMIZE_ROUNDS = 5      # the calendar once lost its place in about one maximize in four
# The run's X server has 96 DPI: 15 twips to the pixel.
TWIPS_PER_PIXEL = 15.0
# The main window is a plain top-level widget, which the toolkit presents as a filler rather
# than a frame; either is the program's window as long as it is a top-level child with the caption.
MAIN_WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW)
# The calendar's children: the day's appointments, then one item a quarter hour for the slot
# cursor, named by its time on the current clock ("9:30 AM" or "09:30"), and last a button for
# each "+N" marker of a crowded day and for the full-day band's "+N more" row.
SLOTS = 96
MARKER_NAME = re.compile(r"^\+[\d,.\s]+ more$")
SLOT_NAME = re.compile(r"^(\d{1,2}):(\d{2})(?:\s*([AaPp])\.?\s*[Mm]\.?)?$")


# The week program: the week of Tuesday 10 March 2026 from Sunday, on the 24-hour clock.
WEEK_CAPTION = "Zentrav week"
WEEK_DAYS = ["Sun 3/8/26", "Mon 3/9/26", "Tue 3/10/26", "Wed 3/11/26", "Thu 3/12/26",
             "Fri 3/13/26", "Sat 3/14/26"]


# The day viewer: a weekly event's occurrence on Tuesday 10 March 2026, 9:00 to 9:30, which the
# calendar's snap step (a quarter hour) moves to 9:15.
VIEWER_TITLE = "Day viewer"
VIEWER_DATE = "2026-03-10"
VIEWER_EVENT = "Team sync"
VIEWER_ICS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "data", "ical",
                          "weekly-sync.ics")
SCOPE_QUESTION = "Change which occurrences?"
SCOPE_ENTRIES = ["Only this occurrence", "This and following occurrences", "All occurrences"]


class Failure(Exception):
    pass


def log(message):
    print(f"e2e: {message}", flush=True)


def crlf(text):
    """Line breaks may cross the bus as CR LF or as LF: compare in one form."""
    return (text or "").replace("\r\n", "\n")


def bare(name):
    """A caption's mnemonic marker, should one come through, is not part of its name."""
    return (name or "").replace("&", "")


def pump():
    """Lets the library see the events the program sent, so its view of the tree is current."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


# ---- reading the tree; every read tolerates an object that went away meanwhile ----

def safe(read, default=None):
    try:
        return read()
    except (GLib.GError, RuntimeError, LookupError):
        return default


def children(acc):
    count = safe(lambda: acc.childCount, 0) or 0
    found = []
    for i in range(count):
        child = safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            found.append(child)
    return found


def walk(acc, depth=0, limit=15):
    yield acc
    if depth < limit:
        for child in children(acc):
            yield from walk(child, depth + 1, limit)


def role(acc):
    return safe(acc.getRole, pyatspi.ROLE_INVALID)


def name(acc):
    return safe(lambda: acc.name, "") or ""


def description(acc):
    return safe(lambda: acc.description, "") or ""


def showing(acc):
    states = safe(acc.getState)
    return states is not None and states.contains(pyatspi.STATE_SHOWING)


def action_names(acc):
    action = safe(acc.queryAction)
    if action is None:
        return []
    return [safe(lambda: action.getName(i), "?") for i in range(safe(lambda: action.nActions, 0))]


def describe(acc):
    text = f"[{safe(acc.getRoleName, '?')}] {name(acc)!r}"
    if description(acc):
        text += f" description={description(acc)!r}"
    if not showing(acc):
        text += " (not showing)"
    actions = action_names(acc)
    if actions:
        text += f" actions={actions}"
    return text


def dump(acc, depth=0, lines=None, limit=300):
    lines = [] if lines is None else lines
    if len(lines) < limit:
        lines.append("  " * depth + describe(acc))
        for child in children(acc):
            dump(child, depth + 1, lines, limit)
    return lines


def find_all(root, wanted_role, wanted_name=None, only_showing=True):
    return [acc for acc in walk(root)
            if role(acc) == wanted_role
            and (wanted_name is None or bare(name(acc)) == wanted_name)
            and (not only_showing or showing(acc))]


def wait_for(what, probe, seconds=STEP_SECONDS):
    """Polls probe() until it returns something true, for at most the given seconds."""
    deadline = time.monotonic() + seconds
    while True:
        pump()
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {seconds:g} s waiting for {what}")
        time.sleep(0.05)


def settles(probe, seconds):
    """Like wait_for, but only tells whether probe() came true within the given seconds."""
    try:
        return bool(wait_for("", probe, seconds))
    except Failure:
        return False


def check(condition, message):
    if not condition:
        raise Failure(message)


def action_index(acc, action_name):
    names = action_names(acc)
    check(action_name in names,
          f"{describe(acc)} has no action {action_name!r} (it has {names})")
    return names.index(action_name)


def do_action(acc, action_name):
    """Runs the named action through the Action interface, as a screen reader's command does."""
    index = action_index(acc, action_name)
    log(f"action {action_name!r} (#{index}) on {describe(acc)}")
    check(acc.queryAction().doAction(index),
          f"the program refused the action {action_name!r} on {describe(acc)}")


class PendingAction:
    """An action whose answer is not waited for at once.

    The calendar raises an appointment's click while it handles the call, and the window
    answers the click with a modal message box: until that box closes, the program may hold
    back its reply. The library's own call would block this script for that long, so the
    call goes out on its own and its reply is collected later.
    """

    def __init__(self, acc, action_name):
        self.what = f"{action_name!r} on {name(acc)!r}"
        index = action_index(acc, action_name)
        log(f"action {action_name!r} (#{index}) on {describe(acc)}, answer collected later")
        self.sent = time.monotonic()
        self.call = subprocess.Popen(
            ["dbus-send", f"--bus={os.environ['ZENTRAV_E2E_A11Y_BUS']}", "--print-reply",
             f"--reply-timeout={int(STEP_SECONDS * 3000)}", f"--dest={acc.app.bus_name}",
             acc.path, "org.a11y.atspi.Action.DoAction", f"int32:{index}"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
            text=True)

    def answered(self):
        return self.call.poll() is not None

    def finish(self):
        """Waits for the reply, which must come and must say the action was done."""
        wait_for(f"the program's answer to the action {self.what}", self.answered)
        reply = self.call.stdout.read()
        check(self.call.returncode == 0 and "boolean true" in reply,
              f"the program did not do the action {self.what}: {reply.strip()!r}")

    def cancel(self):
        if self.call.poll() is None:
            self.call.kill()
            self.call.wait(5)


# ---- the program's windows ----

def top_windows(app, wanted_roles):
    return [w for w in children(app) if role(w) in wanted_roles and showing(w)]


def message_box(app, exclude):
    """The one showing dialog or alert that is not one of the windows in exclude."""
    boxes = [w for w in top_windows(app, (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT))
             if not any(w == known for known in exclude)]
    return boxes[0] if len(boxes) == 1 else None


def message_text(box):
    """A message box's text: its label's, or else the box's own description."""
    labels = [name(label) for label in find_all(box, pyatspi.ROLE_LABEL) if name(label)]
    if labels:
        return "\n".join(labels)
    return description(box)


def answer_message_box(app, main, expected, exclude, pending):
    """Checks the message box that the pending action brought up, and closes it with OK."""
    box = wait_for(f"a message box saying {expected!r}", lambda: message_box(app, exclude))
    log(f"message box: {describe(box)}")
    check(name(box) == CAPTION,
          f"the message box's caption is {name(box)!r}, expected {CAPTION!r}")
    text = wait_for("the message box's text", lambda: message_text(box))
    check(crlf(text) == crlf(expected),
          f"the message box says {text!r}, expected {expected!r}")
    buttons = find_all(box, pyatspi.ROLE_PUSH_BUTTON)
    check([bare(name(b)) for b in buttons] == ["OK"],
          f"the message box's buttons are {[describe(b) for b in buttons]}, expected one OK")
    images = find_all(box, pyatspi.ROLE_ICON) + find_all(box, pyatspi.ROLE_IMAGE)
    check(not images, f"the message box shows an icon: {[describe(i) for i in images]}")
    # A screen reader that waits for its call to be answered is stuck until the box closes.
    answered_while_open = settles(pending.answered, 1.5)
    do_action(buttons[0], "Press")
    wait_for("the message box to close",
             lambda: not showing(box) or message_box(app, exclude) is None)
    check(showing(main), "the main window is no longer showing after the message box closed")
    pending.finish()
    check(answered_while_open,
          f"the program answered the action {pending.what} only after its message box "
          f"closed ({time.monotonic() - pending.sent:.1f} s after the call)")
    log(f"message box answered: {text!r}")


# ---- the window manager's view of a window ----

def x_tool(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=5).stdout


def x_window(window_name, pid):
    ids = wait_for(f"the X window {window_name!r} of process {pid}", lambda: x_tool(
        "xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
        window_name).split())
    return ids[0]


def x_client(window):
    """The client area's place and size on the screen: x, y, width, height."""
    found = {}
    for line in x_tool("xwininfo", "-id", window).splitlines():
        key, _, value = line.strip().partition(":")
        found[key] = value.strip()
    return tuple(int(found[k]) for k in ("Absolute upper-left X", "Absolute upper-left Y",
                                         "Width", "Height"))


def x_extents(window):
    """The frame the window manager publishes for the window: left, right, top, bottom."""
    _, _, value = x_tool("xprop", "-id", window, "_NET_FRAME_EXTENTS").partition("=")
    numbers = [int(v) for v in value.split(",") if v.strip()]
    check(len(numbers) == 4, f"the window manager publishes no frame for the window {window}")
    return tuple(numbers)


def set_x_extents(window, extents):
    subprocess.run(["xprop", "-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                    "_NET_FRAME_EXTENTS", ",".join(str(e) for e in extents)],
                   check=True, timeout=5, capture_output=True)


def x_states(window):
    _, _, value = x_tool("xprop", "-id", window, "_NET_WM_STATE").partition("=")
    return {v.strip() for v in value.split(",") if v.strip()}


def maximized(window):
    return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= x_states(window)


def double_click_title(window):
    """A double click on the middle of the window's title bar, as a person maximizes."""
    x, y, width, _ = x_client(window)
    top = x_extents(window)[2]
    subprocess.run(["xdotool", "mousemove", "--sync", str(x + width // 2), str(y - top // 2)],
                   check=True, timeout=5, capture_output=True)
    subprocess.run(["xdotool", "click", "--repeat", "2", "--delay", "80", "1"], check=True,
                   timeout=5, capture_output=True)


def extents(acc):
    box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def pixels(twips):
    return math.floor(twips / TWIPS_PER_PIXEL + 0.5)


def placement(window, insert):
    """Where the window's rule puts the calendar, in pixels from the client area's corner: left
    100 twips, top 400 twips below the lowest buttons, width the outer frame's less 300 twips,
    height the outer frame's less the top and 800 twips; from the frame the window manager
    publishes now."""
    x, y, width, height = x_client(window)
    left, right, top_edge, bottom = x_extents(window)
    outer_width, outer_height = width + left + right, height + top_edge + bottom
    button_x, button_y, _, button_height = extents(insert)
    top = round((button_height + button_y - y) * TWIPS_PER_PIXEL + 400)
    return ((pixels(100), pixels(top),
             max(0, pixels(outer_width * TWIPS_PER_PIXEL - 300)),
             max(0, pixels(outer_height * TWIPS_PER_PIXEL - top - 800))),
            f"client {width}x{height}, frame {left, right, top_edge, bottom}")


def check_placement(what, window, calendar, insert):
    """The calendar must come to its place for the frame of now, and stay there."""
    deadline = time.monotonic() + STEP_SECONDS
    while True:
        pump()
        expected, frame = placement(window, insert)
        x, y, _, _ = x_client(window)
        cx, cy, cw, ch = extents(calendar)
        seen = (cx - x, cy - y, cw, ch)
        if seen == expected:
            break
        if time.monotonic() > deadline:
            raise Failure(f"after {what} the calendar sits at {seen} (left, top, width, height), "
                          f"expected {expected} for {frame}")
        time.sleep(0.05)
    log(f"after {what}: the calendar at {seen} for {frame}")


def change_window_state(window, main, calendar, insert):
    """Maximize and restore, again and again; minimize and back; and a frame that the window
    manager publishes late. After each, the calendar must sit where the frame of now says."""
    normal = x_client(window)[2:]
    check_placement("the start-up", window, calendar, insert)
    for round_number in range(1, MAXIMIZE_ROUNDS + 1):
        double_click_title(window)
        wait_for("the window manager to maximize the window",
                 lambda: maximized(window) and x_client(window)[2:] != normal)
        check_placement(f"maximize {round_number}", window, calendar, insert)
        double_click_title(window)
        wait_for("the window manager to restore the window",
                 lambda: not maximized(window) and x_client(window)[2:] == normal)
        check_placement(f"restore {round_number}", window, calendar, insert)

    for maximize_first in (False, True):
        if maximize_first:
            double_click_title(window)
            wait_for("the window manager to maximize the window", lambda: maximized(window))
        subprocess.run(["xdotool", "windowminimize", "--sync", window], check=True, timeout=5,
                       capture_output=True)
        wait_for("the window manager to minimize the window",
                 lambda: "_NET_WM_STATE_HIDDEN" in x_states(window))
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=5,
                       capture_output=True)
        wait_for("the window to come back",
                 lambda: "_NET_WM_STATE_HIDDEN" not in x_states(window) and showing(main))
        state = "maximized" if maximize_first else "normal"
        check(maximized(window) == maximize_first,
              f"the window came back from minimized not {state}")
        check_placement(f"minimize and back, {state}", window, calendar, insert)
    double_click_title(window)
    wait_for("the window manager to restore the window",
             lambda: not maximized(window) and x_client(window)[2:] == normal)
    check_placement("the last restore", window, calendar, insert)

    # The new frame of a change of state may come after the client's new size, and with no
    # resize of its own: here it comes late on purpose, and then goes back.
    real = x_extents(window)
    set_x_extents(window, (real[0] + 3, real[1] + 3, real[2] + 12, real[3] + 9))
    check_placement("a frame published late", window, calendar, insert)
    set_x_extents(window, real)
    check_placement("the frame published back", window, calendar, insert)


def marker_buttons(calendar):
    """The calendar's buttons that stand for hidden appointments, after its slots."""
    return [c for c in children(calendar) if role(c) == pyatspi.ROLE_PUSH_BUTTON]


def appointment_items(calendar):
    """The calendar's children that are appointments: all but the slots and markers after them."""
    items = children(calendar)
    while items and role(items[-1]) == pyatspi.ROLE_PUSH_BUTTON:
        items.pop()
    return items[:max(0, len(items) - SLOTS)]


def minutes_of(slot_name):
    """A slot's name as minutes from midnight, on either clock; None for another name."""
    match = SLOT_NAME.match(slot_name.strip())
    if not match:
        return None
    hours, minutes, half = int(match[1]), int(match[2]), match[3]
    if half:
        hours = hours % 12 + (12 if half in "Pp" else 0)
    return hours * 60 + minutes


def focused_child(calendar):
    for child in children(calendar):
        states = safe(child.getState)
        if states is not None and states.contains(pyatspi.STATE_FOCUSED):
            return child
    return None


@contextlib.contextmanager
def focus_events():
    """The objects that take the focus while it lasts, in order: a popup is no child of the
    application on the bus, so a screen reader meets its entries as they take the focus."""
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append(event.source)

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    try:
        yield focused
    finally:
        listener.deregister("object:state-changed:focused")


def step_slot_cursor(window, calendar, military):
    """Focuses the calendar, as a screen reader's command does, and presses Down: the slot that
    the focus goes to is the next quarter hour, named by its time, and it tells so with a focus
    event. The other clock names the same slot the other way."""
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=5,
                   capture_output=True)
    do_action(calendar, "SetFocus")
    first = wait_for("a focused slot in the calendar", lambda: focused_child(calendar))
    start = minutes_of(name(first))
    check(start is not None, f"the calendar's focus went to {describe(first)}, not a time slot")
    log(f"the slot cursor is on {describe(first)}")
    # What a screen reader hears of: the focus events the program sends.
    with focus_events() as focused:
        pump()
        subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True, timeout=5)

        def next_slot():
            now = focused_child(calendar)
            return now if now is not None and minutes_of(name(now)) == start + 15 else None

        slot = wait_for(f"the focus on the slot a quarter hour after {name(first)!r}", next_slot)
        check(showing(slot), f"the slot the cursor moved to is not showing: {describe(slot)}")
        wait_for(f"a focus event from the slot {name(slot)!r}",
                 lambda: name(slot) in [name(acc) for acc in focused])
    told = [name(acc) for acc in focused]
    log(f"after Down the slot cursor announces {describe(slot)} (focus events from {told})")

    first_name = name(slot)
    toggle = next((a for a in ("Toggle", "Press") if a in action_names(military)), "Toggle")
    for round_trip in (1, 2):
        before = name(slot)
        do_action(military, toggle)
        after = wait_for(f"the slot's name on the other clock than {before!r}",
                         lambda: name(slot) if name(slot) != before else None)
        check(minutes_of(after) == minutes_of(before),
              f"on the other clock the slot {before!r} is called {after!r}")
        half_day = re.compile(r"[AaPp]\.?\s*[Mm]")
        check(bool(half_day.search(before)) != bool(half_day.search(after)),
              f"{before!r} and {after!r} are not one 12-hour and one 24-hour time")
        log(f"the slot {before!r} reads {after!r} on the other clock")
    check(name(slot) == first_name, f"the slot is called {name(slot)!r} after the clock came back")


def hour_span(calendar):
    """The pixels from the top of Meeting 4 (10:00) to the top of Meeting 5 (11:00): the hour
    height, while both tops are in view."""
    tops = {}
    for child in children(calendar):
        if role(child) == pyatspi.ROLE_LIST_ITEM and name(child) in ("Meeting 4", "Meeting 5"):
            tops.setdefault(name(child), extents(child)[1])
    return tops["Meeting 5"] - tops["Meeting 4"] if len(tops) == 2 else None


def set_slider(main, calendar, insert):
    """A screen reader sets the slider's value: the read-out and the hour height follow."""
    sliders = find_all(main, pyatspi.ROLE_SLIDER)
    check(len(sliders) == 1, f"{len(sliders)} showing sliders in the main window, expected one")
    value = sliders[0].queryValue()
    check(value.currentValue == 40, f"the slider starts at {value.currentValue}, expected 40")
    check(hour_span(calendar) == 40, f"an hour spans {hour_span(calendar)} pixels, expected 40")
    log("setting the slider's value to 100")
    value.currentValue = 100
    wait_for("the read-out 'Hour Height: 100 pixels'",
             lambda: find_all(main, pyatspi.ROLE_LABEL, "Hour Height: 100 pixels"))
    check(value.currentValue == 100, f"the slider is at {value.currentValue}, expected 100")
    # Inserting again scrolls to 10:00, where Meeting 4 starts and Meeting 5 an hour later.
    do_action(insert, "Press")
    wait_for("ten appointments in the calendar",
             lambda: len(appointment_items(calendar)) == 10)
    wait_for("an hour of 100 pixels in the calendar", lambda: hour_span(calendar) == 100)
    log("the slider's value, the read-out and the hour height are 100")


def open_crowded_popup(app, calendar, insert, window):
    """Crowds the day past what the calendar can show side by side, reaches a hidden appointment
    from the keyboard and opens its "+N" list with Enter: its entries are list items named by
    their subjects. Escape closes it."""
    log("crowding the day: 'Insert Appointment' until 200 appointments")
    while len(appointment_items(calendar)) < 200:
        before = len(appointment_items(calendar))
        do_action(insert, "Press")
        wait_for(f"more than {before} appointments in the calendar",
                 lambda: len(appointment_items(calendar)) > before)
    # The last in time order is a copy of Meeting 3 in the rightmost column: behind a marker.
    hidden = appointment_items(calendar)[-1]
    check(name(hidden) == "Meeting 3", f"the last appointment is {describe(hidden)}")
    x_tool("xdotool", "windowactivate", "--sync", window)
    do_action(hidden, "SetFocus")
    wait_for("the hidden appointment to be selected and focused",
             lambda: safe(hidden.getState).contains(pyatspi.STATE_SELECTED)
             and safe(calendar.getState).contains(pyatspi.STATE_FOCUSED))
    check(not showing(hidden), f"{describe(hidden)} is drawn; it should be behind a marker")
    # A popup is no child of the application on the bus: a screen reader meets its entries
    # as they take the focus, and so does this.
    with focus_events() as focused:
        x_tool("xdotool", "key", "--clearmodifiers", "Return")

        def popup_item():
            for acc in focused:
                if role(acc) == pyatspi.ROLE_LIST_ITEM and name(acc) == "Meeting 3":
                    owner = safe(lambda: acc.parent)
                    if owner is not None and name(owner) == "More appointments":
                        return acc, owner
            return None

        item, popup_list = wait_for("a focused entry 'Meeting 3' in the list of a '+N' marker",
                                    popup_item)
    log(f"popup entry: {describe(item)} in {describe(popup_list)}, "
        f"{safe(lambda: popup_list.childCount, 0)} entries")
    check(showing(popup_list), f"the list {describe(popup_list)} is not showing")
    x_tool("xdotool", "key", "--clearmodifiers", "Escape")
    wait_for("the list to close", lambda: not showing(popup_list))
    log("the list closed on Escape")


def press_marker(app, main, calendar):
    """A screen reader finds the "+N" markers as buttons named by their count and described by
    the stretch of time they stand for; pressing one opens its list, and a click on an entry
    there raises the appointment's click, which the window answers with its message box."""
    markers = wait_for("a showing '+N more' button among the calendar's children", lambda: [
        m for m in marker_buttons(calendar) if showing(m) and MARKER_NAME.match(name(m))])
    marker = markers[0]
    count = int(re.sub(r"\D", "", name(marker)))
    check(re.match(rf"^{count} more appointments from .+ to .+$", description(marker)),
          f"the marker {describe(marker)} does not say how many it holds and over which time")
    with focus_events() as focused:
        do_action(marker, "Press")

        def popup_entry():
            # The last to take the focus, once it shows: the list's current entry.
            for acc in reversed(focused):
                owner = safe(lambda: acc.parent)
                if (role(acc) == pyatspi.ROLE_LIST_ITEM and owner is not None
                        and name(owner) == "More appointments"):
                    return (acc, owner) if showing(acc) else None
            return None

        entry, popup_list = wait_for("a focused entry in the list the marker opened",
                                     popup_entry)
    entries = safe(lambda: popup_list.childCount, 0)
    check(entries == count, f"the list of {describe(marker)} holds {entries} entries")
    subject = name(entry)
    check(subject in MEETINGS, f"the list's entry {describe(entry)} is not a sample meeting")
    log(f"the marker {describe(marker)} opened {describe(popup_list)} at {describe(entry)}, "
        f"at {extents(entry)}")
    x, y, width, height = extents(entry)
    x_tool("xdotool", "mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    x_tool("xdotool", "click", "1")
    expected = f"{subject}\r\n\r\n{NOTE}"
    box = wait_for(f"a message box saying {expected!r}", lambda: message_box(app, []))
    text = wait_for("the message box's text", lambda: message_text(box))
    check(crlf(text) == crlf(expected), f"the message box says {text!r}, expected {expected!r}")
    do_action(find_all(box, pyatspi.ROLE_PUSH_BUTTON, "OK")[0], "Press")
    wait_for("the message box to close", lambda: message_box(app, []) is None)
    check(showing(main), "the main window is no longer showing after the message box closed")
    log(f"a click on the entry {subject!r} raised its click: {text!r}")
    if showing(popup_list):
        x_tool("xdotool", "key", "--clearmodifiers", "Escape")
        wait_for("the list to close", lambda: not showing(popup_list))


def close_window(window_name, pid):
    """Closes the program's window the way a user would: Alt+F4 to the window manager."""
    ids = wait_for(f"the X window {window_name!r} of process {pid}", lambda: subprocess.run(
        ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid), "--name",
         window_name], capture_output=True, text=True, timeout=5).stdout.split())
    window = ids[0]
    subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=5,
                   capture_output=True)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "alt+F4"], check=True, timeout=5)


# ---- the run ----

def desktop_of_bus():
    # A method call the program does not answer is a failure within seconds, not a hang.
    Atspi.set_timeout(5000, int(START_SECONDS * 1000))
    desktop = pyatspi.Registry.getDesktop(0)
    # Always ask the program, never a copy of what it said before.
    Atspi.Accessible.set_cache_mask(desktop, Atspi.Cache.NONE)
    return desktop


def start(program, output, *args):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               QT_QPA_PLATFORM="xcb")
    log(f"starting {program}")
    return subprocess.Popen([program, *args], env=env, stdin=subprocess.DEVNULL, stdout=output,
                            stderr=subprocess.STDOUT, start_new_session=True)


def find_app(desktop, proc):
    def probe():
        if proc.poll() is not None:
            raise Failure(f"the program exited with status {proc.returncode} at start-up")
        for candidate in children(desktop):
            if safe(candidate.get_process_id) == proc.pid:
                return candidate
        return None

    app = wait_for("the program on the accessibility bus", probe, START_SECONDS)
    Atspi.Accessible.set_cache_mask(app, Atspi.Cache.NONE)
    log(f"application: {describe(app)}, pid {proc.pid}")
    return app


def close_and_wait(window_name, desktop, proc):
    log("closing the main window with Alt+F4")
    close_window(window_name, proc.pid)
    try:
        status = proc.wait(EXIT_SECONDS)
    except subprocess.TimeoutExpired:
        raise Failure(f"the program was still running {EXIT_SECONDS:g} s after its window "
                      "was closed") from None
    check(status == 0, f"the program exited with status {status}, expected 0")
    wait_for("the program to leave the accessibility bus",
             lambda: not any(safe(c.get_process_id) == proc.pid for c in children(desktop)))
    log("the program closed and left the accessibility bus")


def run(program, output):
    desktop = desktop_of_bus()

    proc = start(program, output)
    app = None
    pending = None
    try:
        app = find_app(desktop, proc)

        # The start-up dialog comes first and is modal: close it with its button.
        def start_dialog():
            for dialog in top_windows(app, (pyatspi.ROLE_DIALOG,)):
                close = find_all(dialog, pyatspi.ROLE_PUSH_BUTTON, "Close")
                if close:
                    return dialog, close[0]
            return None

        dialog, close = wait_for("the start-up dialog with its Close button", start_dialog,
                                 START_SECONDS)
        log(f"start-up dialog: {describe(dialog)}")
        check(name(dialog) == CAPTION,
              f"the start-up dialog is called {name(dialog)!r}, expected {CAPTION!r}")
        do_action(close, "Press")
        wait_for("the start-up dialog to close", lambda: not showing(dialog))

        frames = wait_for(f"the main window {CAPTION!r}", lambda: [
            w for w in top_windows(app, MAIN_WINDOW_ROLES) if name(w) == CAPTION])
        check(len(frames) == 1, f"{len(frames)} main windows are showing, expected one")
        main = frames[0]
        log(f"main window: {describe(main)}")

        controls = {}
        for wanted_role, kind, names in ((pyatspi.ROLE_PUSH_BUTTON, "buttons", BUTTONS),
                                         (pyatspi.ROLE_CHECK_BOX, "check boxes", CHECK_BOXES)):
            for control_name in names:
                found = find_all(main, wanted_role, control_name)
                check(len(found) == 1, f"{len(found)} showing {kind} in the main window are "
                                       f"called {control_name!r}, expected one")
                controls[control_name] = found[0]
        log(f"found the buttons {BUTTONS} and the check boxes {CHECK_BOXES}")

        calendars = find_all(main, pyatspi.ROLE_LIST, "Calendar")
        check(len(calendars) == 1, f"{len(calendars)} showing calendars (list 'Calendar') in "
                                   "the main window, expected one")
        calendar = calendars[0]
        before = [name(c) for c in appointment_items(calendar)]
        check(not before, f"the calendar holds {before} before anything was inserted")

        do_action(controls["Insert Appointment"], "Press")

        def appointments():
            items = {}
            for child in children(calendar):
                if role(child) == pyatspi.ROLE_LIST_ITEM:
                    items.setdefault(name(child), child)
            return items if all(m in items for m in MEETINGS) else None

        items = wait_for(f"the appointments {MEETINGS} in the calendar", appointments)
        count = len(appointment_items(calendar))
        log(f"calendar: {describe(calendar)} with {count} appointments")
        slots = children(calendar)[count:]
        check(len(slots) == SLOTS and all(minutes_of(name(s)) == 15 * i
                                          for i, s in enumerate(slots)),
              f"the calendar's children after its appointments are not the day's {SLOTS} "
              f"slots: {[name(s) for s in slots[:4]]}...")
        check(count == len(MEETINGS), f"the calendar holds {count} items after one insert, "
                                      f"expected {len(MEETINGS)}")
        meeting = items["Meeting 1"]
        about = description(meeting)
        log(f"appointment: {describe(meeting)}")
        when, _, note = about.partition("\n")
        check(re.search(r"(?<!\d)0?9:00(?!\d).*(?<!\d)0?9:45(?!\d)", when),
              f"Meeting 1's description {about!r} does not open with its time, 9:00 to 9:45")
        check(crlf(note) == crlf(NOTE),
              f"Meeting 1's description {about!r} does not go on with its note {NOTE!r}")
        for expected in ("Press", "Double click", "SetFocus"):
            check(expected in action_names(meeting),
                  f"Meeting 1 offers the actions {action_names(meeting)}, not {expected!r}")

        pending = PendingAction(meeting, "Press")
        answer_message_box(app, main, "Meeting 1\r\n\r\n" + NOTE, [dialog], pending)

        pending = PendingAction(items["Meeting 2"], "Double click")
        answer_message_box(app, main, "Dobbel click", [dialog], pending)
        pending = None

        step_slot_cursor(x_window(CAPTION, proc.pid), calendar, controls["Use military time"])

        insert = controls["Insert Appointment"]
        set_slider(main, calendar, insert)
        change_window_state(x_window(CAPTION, proc.pid), main, calendar, insert)
        open_crowded_popup(app, calendar, insert, x_window(CAPTION, proc.pid))
        press_marker(app, main, calendar)

        close_and_wait(CAPTION, desktop, proc)
    except Exception as error:
        print(f"e2e: FAILED: {error}", file=sys.stderr)
        if app is not None and proc.poll() is None:
            print("---- e2e: the program's accessible tree ----", file=sys.stderr)
            print("\n".join(dump(app)), file=sys.stderr)
        raise
    finally:
        if pending is not None:
            pending.cancel()
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait(5)


# ---- the week ----

def table_cell(table, row, column):
    return safe(lambda: table.getAccessibleAt(row, column))


def announced_cell(focused, wanted):
    """The last cell a focus event came from, when it says what is wanted: (time, date)."""
    for acc in reversed(focused):
        if role(acc) == pyatspi.ROLE_TABLE_CELL:
            heard = (name(acc), description(acc))
            return acc if heard == wanted else None
    return None


def expect_announcement(focused, wanted, after):
    """Waits for the focus to be announced on the cell of a time and a date, and checks that
    the cell says it has the focus."""
    try:
        cell = wait_for(f"a focus event from the cell {wanted} after {after}",
                        lambda: announced_cell(focused, wanted))
    except Failure as failure:
        heard = [describe(acc) for acc in focused]
        raise Failure(f"{failure}; focus events came from {heard}") from None
    check(safe(cell.getState).contains(pyatspi.STATE_FOCUSED),
          f"the announced cell {describe(cell)} does not say it is focused")
    check(showing(cell), f"the announced cell {describe(cell)} is not showing")
    told = [(name(acc), description(acc)) for acc in focused]
    log(f"after {after} the slot cursor announces {describe(cell)} (focus events from {told})")
    return cell


def run_week(program, output):
    desktop = desktop_of_bus()
    proc = start(program, output)
    app = None
    try:
        app = find_app(desktop, proc)
        # A plain widget as the window: the toolkit presents it as a filler.
        frames = wait_for(f"the window {WEEK_CAPTION!r}", lambda: [
            w for w in top_windows(app, MAIN_WINDOW_ROLES + (pyatspi.ROLE_FILLER,))
            if name(w) == WEEK_CAPTION])
        main_window = frames[0]
        calendars = wait_for("the calendar, a table 'Calendar'",
                             lambda: find_all(main_window, pyatspi.ROLE_TABLE, "Calendar"))
        check(len(calendars) == 1, f"{len(calendars)} showing calendar tables, expected one")
        calendar = calendars[0]
        table = safe(calendar.queryTable)
        check(table is not None, f"the calendar {describe(calendar)} offers no table")
        check((table.nRows, table.nColumns) == (SLOTS, len(WEEK_DAYS)),
              f"the calendar's table has {table.nRows} rows and {table.nColumns} columns, "
              f"expected {SLOTS} slots by {len(WEEK_DAYS)} days")
        headers = [safe(lambda: table.getColumnDescription(c), "") for c in range(table.nColumns)]
        check(headers == WEEK_DAYS, f"the columns are headed {headers}, expected {WEEK_DAYS}")
        check(safe(lambda: table.getRowDescription(38), "") == "09:30",
              f"row 38 is headed {safe(lambda: table.getRowDescription(38))!r}, expected '09:30'")
        header = safe(lambda: table.getColumnHeader(2))
        check(header is not None and name(header) == WEEK_DAYS[2],
              f"column 2's header is {describe(header) if header else None}, "
              f"expected {WEEK_DAYS[2]!r}")
        cell = table_cell(table, 95, 6)
        check(cell is not None and role(cell) == pyatspi.ROLE_TABLE_CELL
              and (name(cell), description(cell)) == ("23:45", WEEK_DAYS[6]),
              f"the last cell is {describe(cell) if cell else None}, expected 23:45 of Saturday")
        log(f"the calendar is a table of {table.nRows} slots by {table.nColumns} days, "
            f"headed {headers[0]!r} to {headers[-1]!r}")
        # The appointments come first among the children, before the cells.
        planning = safe(lambda: calendar.getChildAtIndex(0))
        check(planning is not None and name(planning) == "Planning",
              f"the calendar's first child is {describe(planning) if planning else None}, "
              "expected the meeting 'Planning'")
        about = description(planning)
        check(about.startswith(WEEK_DAYS[1] + ", ")
              and re.search(r"09:00.*09:45", about.partition("\n")[0]),
              f"Planning's description {about!r} does not say Monday, 09:00 to 09:45")
        log(f"appointment: {describe(planning)}")

        window = x_window(WEEK_CAPTION, proc.pid)
        subprocess.run(["xdotool", "windowactivate", "--sync", window], check=True, timeout=5,
                       capture_output=True)
        with focus_events() as focused:
            do_action(calendar, "SetFocus")
            # The view opens at 09:00, where the slot cursor starts, in the first column.
            start_cell = expect_announcement(focused, ("09:00", WEEK_DAYS[0]), "the focus")
            check(start_cell == table_cell(table, 36, 0),
                  f"the announced cell {describe(start_cell)} is not the table's 09:00 of Sunday")
            del focused[:]
            # Into the next day: the same time, Monday.
            subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Right"], check=True,
                           timeout=5)
            monday = expect_announcement(focused, ("09:00", WEEK_DAYS[1]), "Ctrl+Right")
            check(monday == table_cell(table, 36, 1),
                  f"the announced cell {describe(monday)} is not the table's 09:00 of Monday")
            check(not safe(start_cell.getState).contains(pyatspi.STATE_FOCUSED),
                  "Sunday's 09:00 still says it is focused after Ctrl+Right")
            del focused[:]
            subprocess.run(["xdotool", "key", "--clearmodifiers", "Down"], check=True, timeout=5)
            later = expect_announcement(focused, ("09:15", WEEK_DAYS[1]), "Down")
            check(later == table_cell(table, 37, 1),
                  f"the announced cell {describe(later)} is not the table's 09:15 of Monday")
        # The cell's place among the children and in the table agree, both ways.
        index = safe(later.getIndexInParent, -1)
        place = (safe(lambda: table.getIndexAt(37, 1), -2),
                 safe(lambda: table.getRowAtIndex(index)),
                 safe(lambda: table.getColumnAtIndex(index)))
        check(place == (index, 37, 1),
              f"Monday's 09:15, child {index}, is at {place} (index, row, column) in the table")

        close_and_wait(WEEK_CAPTION, desktop, proc)
    except Exception as error:
        print(f"e2e: FAILED: {error}", file=sys.stderr)
        if app is not None and proc.poll() is None:
            print("---- e2e: the program's accessible tree (its first entries) ----",
                  file=sys.stderr)
            print("\n".join(dump(app, limit=120)), file=sys.stderr)
        raise
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait(5)


# ---- the day viewer ----

def events_of(text):
    """The VEVENTs of an iCalendar text, each a dict of its properties' names (without their
    parameters) to their values, lines unfolded."""
    unfolded = re.sub(r"\r?\n[ \t]", "", text)
    events = []
    current = None
    for line in unfolded.splitlines():
        if line == "BEGIN:VEVENT":
            current = {}
        elif line == "END:VEVENT" and current is not None:
            events.append(current)
            current = None
        elif current is not None and ":" in line:
            key, _, value = line.partition(":")
            current.setdefault(key.partition(";")[0].upper(), value)
    return events


def run_viewer(program, output):
    desktop = desktop_of_bus()
    proc = None
    app = None
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "weekly-sync.ics")
        shutil.copyfile(VIEWER_ICS, path)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        try:
            proc = start(program, output, "--date", VIEWER_DATE, path)
            app = find_app(desktop, proc)
            frames = wait_for(f"the viewer's window, '... — {VIEWER_TITLE}'", lambda: [
                w for w in top_windows(app, MAIN_WINDOW_ROLES + (pyatspi.ROLE_FILLER,))
                if name(w).endswith(VIEWER_TITLE)])
            main_window = frames[0]

            def occurrence():
                for calendar in find_all(main_window, pyatspi.ROLE_LIST, "Calendar"):
                    for child in children(calendar):
                        if role(child) == pyatspi.ROLE_LIST_ITEM and name(child) == VIEWER_EVENT:
                            return calendar, child
                return None

            calendar, item = wait_for(f"the occurrence {VIEWER_EVENT!r} in the calendar",
                                      occurrence)
            log(f"occurrence: {describe(item)}")
            check(re.search(r"(?<!\d)0?9:00(?!\d).*(?<!\d)0?9:30(?!\d)",
                            description(item).partition("\n")[0]),
                  f"{describe(item)} does not say 9:00 to 9:30")
            window = x_window(VIEWER_TITLE, proc.pid)
            x_tool("xdotool", "windowactivate", "--sync", window)
            do_action(item, "SetFocus")
            wait_for("the occurrence to be selected and the calendar focused",
                     lambda: safe(item.getState).contains(pyatspi.STATE_SELECTED)
                     and safe(calendar.getState).contains(pyatspi.STATE_FOCUSED))

            # The menu is a popup, no child of the application on the bus: a screen reader
            # meets it through the focus of its first entry, which is active as it opens.
            with focus_events() as focused:
                x_tool("xdotool", "key", "--clearmodifiers", "ctrl+Down")

                def first_entry():
                    for acc in reversed(focused):
                        owner = safe(lambda: acc.parent)
                        if (role(acc) == pyatspi.ROLE_MENU_ITEM and owner is not None
                                and name(owner) == SCOPE_QUESTION):
                            return acc, owner
                    return None

                try:
                    entry, menu = wait_for(f"a focused entry of a menu {SCOPE_QUESTION!r}",
                                           first_entry)
                except Failure as failure:
                    heard = [describe(acc) for acc in focused]
                    raise Failure(f"{failure}; focus events came from {heard}") from None
            log(f"the calendar asks {describe(menu)}, focus on {describe(entry)}")
            check(showing(menu), f"the menu {describe(menu)} is not showing")
            entries = [name(c) for c in children(menu)]
            check(entries == SCOPE_ENTRIES,
                  f"the menu's entries are {entries}, expected {SCOPE_ENTRIES}")
            check(name(entry) == SCOPE_ENTRIES[0],
                  f"the entry focused first is {describe(entry)}, expected {SCOPE_ENTRIES[0]!r}")
            with open(path, encoding="utf-8") as f:
                check(f.read() == original, "the file changed while the question was open")

            do_action(entry, "Press")
            wait_for("the menu to close", lambda: not showing(menu))

            def written():
                with open(path, encoding="utf-8") as f:
                    events = events_of(f.read())
                return events if len(events) == 2 else None

            events = wait_for("the file to hold the series and an override", written)
            master = [e for e in events if "RECURRENCE-ID" not in e]
            moved = [e for e in events if "RECURRENCE-ID" in e]
            check(len(master) == 1 and len(moved) == 1,
                  f"the file holds {events}, expected the series and one override")
            master, moved = master[0], moved[0]
            check(master.get("DTSTART") == "20260303T090000"
                  and master.get("RRULE") == "FREQ=WEEKLY;COUNT=6",
                  f"the series changed: {master}")
            check(moved.get("UID") == master.get("UID"),
                  f"the override {moved} is not of the series {master.get('UID')!r}")
            check(moved.get("RECURRENCE-ID") == "20260310T090000",
                  f"the override is for {moved.get('RECURRENCE-ID')!r}, expected 20260310T090000")
            check(moved.get("DTSTART") == "20260310T091500",
                  f"the override starts at {moved.get('DTSTART')!r}, expected 20260310T091500")
            check(moved.get("DTEND") == "20260310T094500"
                  or moved.get("DURATION") in ("PT30M", "PT1800S"),
                  f"the override does not last half an hour: {moved}")
            log(f"the file holds the override {moved}")

            close_and_wait(VIEWER_TITLE, desktop, proc)
        except Exception as error:
            print(f"e2e: FAILED: {error}", file=sys.stderr)
            if app is not None and proc.poll() is None:
                print("---- e2e: the program's accessible tree (its first entries) ----",
                      file=sys.stderr)
                print("\n".join(dump(app, limit=120)), file=sys.stderr)
            raise
        finally:
            if proc is not None and proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait(5)


def main():
    arguments = sys.argv[1:]
    modes = {"--week": run_week, "--viewer": run_viewer}
    mode = run
    if arguments[:1] and arguments[0] in modes:
        mode = modes[arguments[0]]
        arguments = arguments[1:]
    if len(arguments) != 1:
        print(f"usage: {sys.argv[0]} <path to zentrav-testprogram>\n"
              f"       {sys.argv[0]} --week <path to e2e_weekview>\n"
              f"       {sys.argv[0]} --viewer <path to e2e_dayviewer>", file=sys.stderr)
        return 2
    started = time.monotonic()
    with tempfile.TemporaryFile("w+") as output:
        try:
            mode(arguments[0], output)
        except (Failure, GLib.GError, subprocess.SubprocessError, OSError) as error:
            print(f"e2e: FAILED: {error}", file=sys.stderr)
            output.seek(0)
            text = output.read()
            if text:
                print("---- e2e: the program's output ----", file=sys.stderr)
                print(text[-4000:], file=sys.stderr)
            return 1
    log(f"PASSED in {time.monotonic() - started:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
