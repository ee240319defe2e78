#!/usr/bin/env python3
"""Writes the seed corpora under tests/fuzz/corpus/. The seeds are committed; run this again only
after changing how a fuzz target reads its input, and commit what it writes."""

import math
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent / "corpus"

MS_PER_DAY = 86_400_000
FIRST_DAY = -109_205
LAST_DAY = 2_958_465
MSEC = 1.0 / MS_PER_DAY


def write(target, name, data):
    folder = ROOT / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


# fuzz_timetext: the text as UTF-8; the same bytes are also read as UTF-16 code units, so a few
# seeds are UTF-16 themselves.
def timetext():
    texts = {
        "nine": "9:00", "nine_dot": "09.00", "last_minute": "23:59", "midnight": "0:00",
        "noon": "12.30", "hour_24": "24:00", "minute_60": "12:60", "short_minutes": "9:5",
        "empty": "", "space": " 9:00", "trailing_space": "9:00 ", "comma": "9,00",
        "wide_digits": "\uff19:\uff10\uff10", "arabic_digits": "\u0669:\u0660\u0660",
        "three_digits": "123:00", "sign": "+9:00", "colon_only": ":", "nul": "9:0\0",
    }
    for name, text in texts.items():
        write("fuzz_timetext", name, text.encode("utf-8"))
    for name in ("nine", "last_minute", "hour_24"):
        write("fuzz_timetext", name + "_utf16", texts[name].encode("utf-16-le"))
    write("fuzz_timetext", "lone_surrogate_utf16", struct.pack("<5H", 0x31, 0x3A, 0xD800, 0x30, 0x30))
    write("fuzz_timetext", "invalid_utf8", b"1\xff:00")


def doubles(*values):
    return b"".join(struct.pack("<d", v) for v in values)


# fuzz_datetime: a run of doubles.
def datetime():
    seeds = {
        "not_finite": doubles(math.nan, -math.nan, math.inf, -math.inf),
        "denormals": doubles(5e-324, -5e-324, 2.2250738585072014e-308 / 3, 2.2250738585072014e-308),
        "huge": doubles(1e308, -1e308, 1.7976931348623157e308, -1.7976931348623157e308,
                        9.2233720368547758e18, -9.2233720368547758e18),
        "first_day": doubles(FIRST_DAY, FIRST_DAY - MSEC, FIRST_DAY - 1 + MSEC, FIRST_DAY - 1,
                             FIRST_DAY - 0.5, math.nextafter(FIRST_DAY - 1, 0)),
        "last_day": doubles(LAST_DAY, LAST_DAY + 1 - MSEC, LAST_DAY + 1 - MSEC / 4, LAST_DAY + 1,
                            math.nextafter(LAST_DAY + 1, 0), LAST_DAY + 0.5),
        "around_epoch": doubles(0.0, -0.0, 0.5, -0.5, -1.25, 1.0, -1.0, 1 - MSEC, -1 + MSEC,
                                math.nextafter(1.0, 0)),
        "ordinary": doubles(45_000.375, 45_000.999_988_425_925_9, 2.5, 36_526.0, -693_594.0),
        "minutes": doubles(*(m / 1440 for m in (1, 59, 60, 61, 719, 720, 1439))),
    }
    for name, data in seeds.items():
        write("fuzz_datetime", name, data)


# fuzz_calendar: one byte picks each call, then the call reads its arguments. The encoders below
# follow fuzz_calendar.cpp; every range is read as 8 bytes, the offset from its low end.
def u8(v):
    return struct.pack("<B", v & 0xFF)


def rng(lo, value):
    return struct.pack("<Q", (value - lo) & 0xFFFF_FFFF_FFFF_FFFF)


OP = dict(add=0, fullday=2, remove=3, hour_height=4, military=5, workday=6, scroll=7, resize=8,
          render=9, hit=10, mouse=11, events=13, date=14, key=15, inspect=16, access=16,
          look=17, tooltip=17)
# Calls that share a byte with another and then read a flag to choose.
SECOND = dict(inspect=1, access=0, tooltip=1, look=0)


def op(name):
    data = u8(OP[name])
    return data + u8(SECOND[name]) if name in SECOND else data


def dt_raw(value):
    return u8(0) + struct.pack("<d", value)


def dt_edge(index):
    return u8(1) + u8(index)


def dt_time(hours, minutes):
    return u8(2) + rng(0, (hours * 60 + minutes) * 60_000)


def dt_shown(day_offset, hours, minutes):
    return u8(3) + rng(-1, day_offset) + rng(0, hours * 60 + minutes)


def text_utf8(s):
    data = s.encode("utf-8")
    return u8(2) + rng(0, len(data)) + data


def text_utf16(units):
    return u8(1) + rng(0, len(units)) + b"".join(struct.pack("<H", u) for u in units)


def text_long(length, unit, repeated):
    return u8(3) + rng(0, length) + struct.pack("<H", unit) + u8(1 if repeated else 0)


def text_crlf(length):
    return u8(4) + rng(0, length)


def text_surrogates(picks):
    return u8(5) + rng(0, len(picks)) + bytes(picks)


def text_empty():
    return u8(0) + rng(0, 0)


def add(start, end, subject, note):
    return op("add") + start + end + subject + note


def mouse(kind, button, x, y, child=False):
    # kind: 0 press, 1 release, 2 double click, 3 move; button: 0 left, 2 right, 3 middle
    data = op("mouse") + u8(kind)
    if kind != 3:
        data += u8(button)
    return data + rng(-64, x) + rng(-64, y) + u8(1 if child else 0)


def render(width, height, left, top, background=True, viewport=False):
    data = op("render") + rng(1, width) + rng(1, height) + rng(-32, left) + rng(-32, top)
    return data + u8(1 if background else 0) + u8(1 if viewport else 0) + u8(0)


def resize_exact(width, height, left=0, top=0):
    return op("resize") + u8(0) + rng(0, width) + rng(0, height) + rng(0, left) + rng(0, top)


def hit_near(x, y):
    return op("hit") + u8(0) + rng(-64, x) + rng(-64, y)


def hit_anywhere(x, y):
    return op("hit") + u8(1) + struct.pack("<ii", x, y)


NOTE = "Note:\r\nRemember to bring the agenda"


def sample_meetings():
    data = b""
    for i, (start, end) in enumerate(((9 * 60, 9 * 60 + 45), (9 * 60 + 30, 11 * 60),
                                       (12 * 60 + 30, 14 * 60), (10 * 60, 12 * 60 + 45),
                                       (11 * 60, 13 * 60)), 1):
        data += add(dt_shown(0, start // 60, start % 60), dt_shown(0, end // 60, end % 60),
                    text_utf8(f"Meeting {i}"), text_utf8(NOTE))
    return data


def calendar():
    # The calendar starts 600 x 800 with 40 pixels an hour and 8:00 at the top; at 300 pixels
    # high it scrolls far enough for 10:00 to reach the top.
    write("fuzz_calendar", "sample_meetings",
          u8(0) + resize_exact(600, 300) + sample_meetings() + op("scroll") + dt_time(10, 0) + render(400, 400, 0, 0)
          + hit_near(300, 100) + mouse(0, 0, 300, 100) + op("events") + mouse(1, 0, 300, 100)
          + op("events") + mouse(2, 0, 300, 100) + mouse(1, 0, 300, 100) + op("events"))
    write("fuzz_calendar", "full_day",
          u8(0) + op("fullday") + text_utf8("Fullday appointment 1") + text_empty()
          + op("fullday") + text_utf8("Fullday appointment 2") + text_utf8(NOTE)
          + op("fullday") + text_utf8("Fullday appointment 3") + text_empty()
          + op("fullday") + text_utf8("Fullday appointment 4") + text_empty()
          + render(512, 200, 0, 0) + mouse(0, 0, 200, 10, True) + op("events")
          + mouse(1, 0, 200, 10, True) + op("events") + hit_near(200, 10)
          + op("inspect") + rng(-2, 0) + u8(0) + op("remove") + render(100, 100, 0, 0))
    write("fuzz_calendar", "refused_values",
          u8(0) + add(dt_edge(0), dt_time(9, 0), text_utf8("nan"), text_empty())
          + add(dt_time(9, 0), dt_edge(2), text_utf8("inf"), text_empty())
          + add(dt_edge(8), dt_edge(9), text_empty(), text_empty())
          + add(dt_edge(25), dt_edge(22), text_utf8("before 1601"), text_empty())
          + add(dt_edge(28), dt_edge(32), text_utf8("after 9999"), text_empty())
          + op("workday") + dt_edge(3) + dt_time(17, 0) + op("workday") + dt_time(22, 0)
          + dt_time(6, 0) + op("workday") + dt_time(8, 0) + dt_time(8, 0)
          + op("scroll") + dt_edge(1) + op("scroll") + dt_time(23, 59) + op("scroll")
          + dt_raw(-1e308))
    write("fuzz_calendar", "settings",
          u8(0) + op("hour_height") + u8(1) + u8(1) + op("hour_height") + u8(1) + u8(0)
          + op("hour_height") + u8(0) + struct.pack("<i", 0) + op("hour_height") + u8(2)
          + rng(8, 601) + op("military") + u8(1) + struct.pack("<h", 1) + op("military")
          + u8(0) + u8(1) + op("military") + u8(1) + struct.pack("<h", -32768)
          + op("military") + u8(1) + struct.pack("<h", 32767) + sample_meetings()
          + render(300, 300, 0, 200) + op("look") + u8(0) + u8(3) + render(300, 300, 0, 200)
          + op("look") + u8(1) + rng(1, 48) + render(300, 300, 0, 200))
    write("fuzz_calendar", "huge",
          u8(0) + op("resize") + u8(1) + u8(0) + u8(0) + rng(0, 0) + rng(0, 0)
          + add(dt_time(0, 0), dt_time(23, 59), text_long(100_000, ord("x"), True), text_crlf(500))
          + add(dt_time(1, 0), dt_time(2, 0), text_long(100_000, ord("y"), False), text_empty())
          + sample_meetings() + render(512, 512, 0, 0) + render(512, 512, 19_500, 19_500)
          + hit_anywhere(2_147_483_647, -2_147_483_648) + hit_near(10_000, 10_000)
          + op("hour_height") + u8(2) + rng(8, 600) + render(512, 512, 5000, 5000)
          + mouse(2, 0, 5000, 5000) + op("events"))
    write("fuzz_calendar", "zero_size",
          u8(0) + sample_meetings() + resize_exact(0, 0) + render(16, 16, 0, 0) + hit_near(0, 0)
          + mouse(0, 0, 0, 0) + op("events") + mouse(1, 0, 0, 0) + resize_exact(1, 1)
          + render(1, 1, 0, 0) + op("fullday") + text_empty() + text_empty() + render(8, 8, 0, 0))
    write("fuzz_calendar", "texts",
          u8(0) + add(dt_time(9, 0), dt_time(10, 0), text_utf16([0xD800, 0x41, 0xDC00, 0xDBFF]),
                      text_crlf(64))
          + add(dt_time(9, 30), dt_time(9, 31), text_surrogates([0, 1, 2, 3, 4, 5, 6, 0, 3]),
                text_utf8("\u05e9\u05dc\u05d5\u05dd \U0001F600"))
          + op("fullday") + text_crlf(40) + text_utf16([0xDFFF, 0xD800])
          + render(512, 512, 0, 0) + op("inspect") + rng(-2, 1) + u8(1))
    write("fuzz_calendar", "click_removes",
          u8(1) + resize_exact(600, 300) + sample_meetings() + op("scroll") + dt_time(9, 0)
          + mouse(0, 0, 120, 20) + op("events") + mouse(1, 0, 120, 20) + op("events")
          + sample_meetings() + mouse(2, 0, 120, 20) + op("events") + op("inspect") + rng(-2, 0) + u8(2))
    write("fuzz_calendar", "keys_and_access",
          u8(0) + sample_meetings() + op("fullday") + text_utf8("All hands") + text_empty()
          + op("look") + u8(3) + u8(1) + op("key") + u8(7) + op("key") + u8(7) + op("key")
          + u8(8) + op("key") + u8(9) + op("events") + op("key") + u8(3) + op("key") + u8(5)
          + op("access") + rng(-64, 300) + rng(-64, 60) + rng(0, 1) + u8(0)
          + op("tooltip") + rng(-64, 300) + rng(-64, 60)
          + op("date") + u8(0) + rng(-2, 1) + op("date") + u8(1) + rng(FIRST_DAY, LAST_DAY)
          + op("look") + u8(0) + u8(3) + render(300, 300, 0, 0))
    # Days a QDate holds but appointments cannot: the earliest QDate, then the years 1600 and 10000.
    write("fuzz_calendar", "far_dates",
          u8(0) + op("date") + u8(2) + rng(0, 0) + add(dt_time(9, 0), dt_time(10, 0),
                                                       text_utf8("Meeting"), text_empty())
          + op("fullday") + text_utf8("Far") + text_empty() + op("date") + u8(3) + u8(1)
          + rng(1, 1) + op("fullday") + text_utf8("1600") + text_empty() + op("date") + u8(3)
          + u8(0) + rng(1, 1) + add(dt_time(23, 0), dt_shown(1, 1, 0), text_utf8("10000"),
                                      text_empty())
          + render(300, 300, 0, 0) + op("inspect") + rng(-2, 0) + u8(0))


if __name__ == "__main__":
    timetext()
    datetime()
    calendar()
