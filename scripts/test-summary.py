#!/usr/bin/env python3
"""Prints how many test functions passed, failed and were skipped, from CTest's JUnit file.

Usage: test-summary.py <junit.xml>. Every QtTest class prints a "Totals:" line; a program that
crashed or timed out prints none and is listed apart. Skipped functions are listed by name, so
that a skip is seen.
"""
import re
import sys
import xml.etree.ElementTree as ET

TOTALS = re.compile(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped", re.M)
SKIP = re.compile(r"^SKIP   : (.*)$", re.M)


def main(path):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"No test summary: {error}")
        return 1
    passed = failed = skipped = 0
    skips, failing, others, skipped_programs = [], [], 0, []
    count = 0
    for case in root.iter("testcase"):
        count += 1
        name = case.get("name", "?")
        out = "".join(node.text or "" for node in case.iter("system-out"))
        for p, f, s in TOTALS.findall(out):
            passed, failed, skipped = passed + int(p), failed + int(f), skipped + int(s)
        skips += [f"{name}: {line.strip()}" for line in SKIP.findall(out)]
        if case.find("failure") is not None or case.find("error") is not None:
            failing.append(name)
        elif case.find("skipped") is not None or case.get("status") in ("notrun", "disabled"):
            skipped_programs.append(name)
        elif not TOTALS.search(out):
            others += 1
    print()
    print(f"Test functions: {passed} passed, {failed} failed, {skipped} skipped")
    print(f"Test programs: {count}, {len(failing)} failed, {len(skipped_programs)} skipped"
          f" ({others} of them checks without test functions, passed)")
    for line in skips:
        print(f"  skipped: {line}")
    for name in skipped_programs:
        print(f"  skipped program: {name}")
    for name in failing:
        print(f"  failed: {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
