#!/usr/bin/python3

# SPDX-FileCopyrightText: 2026 The Zentrav developers
#
# SPDX-License-Identifier: MIT

"""The differential test: for each .ics file of a folder, what icaloccurrences (our reader)
prints against what occurrences.py (the reference) prints, on the same sampled days, in the zone
of TZ. Every line printed by one side only must be one of accepted.txt's documented differences;
anything else fails, with the first lines that differ.

    compare.py <icaloccurrences> <folder> [first last stride]
"""

import datetime
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# Years of the corpus's events, with all of their changes of rules, each day shown on its own.
# Not past 2037: the reference's zone data knows no change of offset after it.
FIRST, LAST, STRIDE = "1996-01-01", "2031-12-31", 1


def accepted():
    rules = []
    with open(os.path.join(HERE, "accepted.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            # <file> <side: ours|reference> <regular expression of the line>
            name, side, pattern = line.split(" ", 2)
            rules.append((name, side, re.compile(pattern)))
    return rules


def run(command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stderr}")
    return result.stdout.splitlines()


def sampled_days(first, last, stride):
    first = datetime.date.fromisoformat(first)
    last = datetime.date.fromisoformat(last)
    count = 0
    day = first
    while day <= last:
        count += ((day.toordinal() + 1721425) % stride == 0 or (day - first).days < 7
                  or (last - day).days < 7 or day.year == 2026)
        day += datetime.timedelta(days=1)
    return count


def main():
    tool, folder = sys.argv[1:3]
    first, last, stride = sys.argv[3:6] if len(sys.argv) >= 6 else (FIRST, LAST, STRIDE)
    rules = accepted()
    used = set()
    failures = []
    files = events = days = lines_compared = 0
    names = sorted(n for n in os.listdir(folder) if n.endswith(".ics"))
    for name in names:
        path = os.path.join(folder, name)
        ours = run([tool, path, first, last, str(stride)])
        reference = run([sys.executable, os.path.join(HERE, "occurrences.py"), path, first, last,
                         str(stride)])
        if "unreadable" in reference:
            # Files the reference refuses are held by the reader's own tests instead.
            print(f"{name}: not compared (the reference refuses it)")
            continue
        if "unreadable" in ours:
            failures.append(f"{name}: refused, and the reference reads it")
            print(f"{name}: REFUSED")
            continue
        files += 1
        with open(path, "rb") as f:
            events += f.read().upper().count(b"BEGIN:VEVENT")
        ours_set, reference_set = set(ours), set(reference)
        lines_compared += len(ours_set | reference_set)
        differing = [("ours", line) for line in sorted(ours_set - reference_set)]
        differing += [("reference", line) for line in sorted(reference_set - ours_set)]
        unexplained = []
        for side, line in differing:
            rule = next((i for i, (n, s, p) in enumerate(rules)
                         if n == name and s == side and p.search(line)), None)
            if rule is None:
                unexplained.append(f"  only in {side}: {line}")
            else:
                used.add(rule)
        if unexplained:
            failures.append(f"{name}: {len(unexplained)} line(s) differ\n"
                            + "\n".join(unexplained[:20]))
        print(f"{name}: {len(ours_set)} occurrence lines, {len(differing)} accepted differences"
              if not unexplained else f"{name}: DIFFERS")
    days = sampled_days(first, last, int(stride))
    print(f"{os.environ.get('TZ')}: {files} files, {events} events, {days} days each, "
          f"{lines_compared} distinct occurrence lines compared")
    unused = [f"{rules[i][0]} {rules[i][1]} {rules[i][2].pattern}"
              for i in range(len(rules)) if i not in used]
    if unused:
        print("accepted differences not met in this zone:\n  " + "\n  ".join(unused))
    if failures:
        print("\n".join(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
