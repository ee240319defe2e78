#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

"""The reference side of the differential test: prints the occurrences of an .ics file on the
sampled days, as read by python3-icalendar and python3-recurring-ical-events, in the format of
icaloccurrences (see there), in the zone of TZ.

    occurrences.py <file> <first yyyy-mm-dd> <last yyyy-mm-dd> <stride>
"""

import datetime
import os
import sys

import icalendar
import recurring_ical_events

try:
    from zoneinfo import ZoneInfo
except ImportError:  # pragma: no cover
    ZoneInfo = None


# Every day of this year is shown: the small files' cases are in it.
DENSE_YEAR = 2026


def local_zone():
    return ZoneInfo(os.environ.get("TZ", "UTC"))


def to_local(value, zone):
    # A floating time is a local time wherever it is read.
    if value.tzinfo is None:
        return value.replace(tzinfo=zone)
    return value.astimezone(zone)


def main():
    path, first, last, stride = sys.argv[1:5]
    first = datetime.date.fromisoformat(first)
    last = datetime.date.fromisoformat(last)
    stride = int(stride)
    zone = local_zone()

    def sampled(day):
        # date.toordinal() + 1721425 is the Julian day that QDate counts.
        return ((day.toordinal() + 1721425) % stride == 0 or (day - first).days < 7
                or (last - day).days < 7 or day.year == DENSE_YEAR)

    with open(path, "rb") as f:
        try:
            calendar = icalendar.Calendar.from_ical(f.read())
        except Exception:  # the reference refuses it too
            print("unreadable")
            return
    begin = datetime.datetime.combine(first, datetime.time(), zone) - datetime.timedelta(days=1)
    end = datetime.datetime.combine(last, datetime.time(), zone) + datetime.timedelta(days=2)
    lines = []
    try:
        events = recurring_ical_events.of(calendar).between(begin, end)
    except Exception:
        print("unreadable")
        return
    for event in events:
        subject = " ".join(str(event.get("SUMMARY", "")).split())
        start = event["DTSTART"].dt
        stop = event["DTEND"].dt if "DTEND" in event else start
        if not isinstance(start, datetime.datetime):
            if isinstance(stop, datetime.datetime):
                stop = stop.date()
            day = start
            while day < max(stop, start + datetime.timedelta(days=1)):
                if first <= day <= last and sampled(day):
                    lines.append(f"{day.isoformat()} all-day {subject}")
                day += datetime.timedelta(days=1)
            continue
        start = to_local(start, zone)
        stop = to_local(stop, zone)
        day = start.date()
        if first <= day <= last and sampled(day):
            # Lengths are exact: the difference of the two instants.
            minutes = int((stop.astimezone(datetime.timezone.utc)
                           - start.astimezone(datetime.timezone.utc)).total_seconds() // 60)
            lines.append(f"{day.isoformat()} {start:%H:%M} {minutes} {subject}")
    for line in sorted(lines):
        print(line)


if __name__ == "__main__":
    main()
