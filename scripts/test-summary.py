#!/usr/bin/env python3
"""Prints how many test functions passed, failed and were skipped, from CTest's JUnit file.

Usage: test-summary.py <junit.xml> [<sanitizer reports folder>]. Every QtTest class prints a "Totals:" line; a program that
crashed or timed out prints none and is listed apart. Skipped functions are listed by name, so
that a skip is seen. A sanitizer build's reports (those of the programs the tests started
included) are printed, and any of them fails the run.
"""
import os
import re
import sys
import xml.etree.ElementTree as ET

TOTALS = re.compile(r"^Totals: (\d+) passed, (\d+) failed, (\d+) skipped", re.M)
SKIP = re.compile(r"^SKIP   : (.*)$", re.M)
# A failed function's line and the lines QtTest prints under it (values compared, location).
FAIL = re.compile(r"^FAIL!  : .*(?:\n   .*)*$", re.M)


SANITIZER_FAULT = re.compile(r"^.*(?:runtime error:|ERROR: AddressSanitizer|WARNING: ThreadSanitizer).*$", re.M)


def sanitizer_reports(folder, outputs):
    """Prints each sanitizer report that fails the run: a report file of `folder` telling a fault
    or a direct leak (an indirect leak is memory held by a leaked block, which is reported itself
    unless an outside library's leak, suppressed), and a fault line in a test's output (`outputs`:
    test name to output). Returns how many there are."""
    failing = 0
    reports = sorted(os.listdir(folder)) if folder and os.path.isdir(folder) else []
    for name in reports:
        with open(os.path.join(folder, name), errors="replace") as file:
            text = file.read()
        if "LeakSanitizer" in text and "Direct leak" not in text and not SANITIZER_FAULT.search(text):
            continue
        failing += 1
        print(f"\nSanitizer report {name}:")
        print(text.rstrip())
    for test, out in outputs.items():
        lines = SANITIZER_FAULT.findall(out)
        if lines:
            failing += 1
            print(f"\nSanitizer report in the output of {test}:")
            print("\n".join(lines[:20]))
    return failing


def main(path, reports_folder=None):
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError) as error:
        print(f"No test summary: {error}")
        return 1
    passed = failed = skipped = 0
    skips, failing, others, skipped_programs = [], [], 0, []
    outputs = {}
    count = 0
    for case in root.iter("testcase"):
        count += 1
        name = case.get("name", "?")
        out = "".join(node.text or "" for node in case.iter("system-out"))
        outputs[name] = out
        for p, f, s in TOTALS.findall(out):
            passed, failed, skipped = passed + int(p), failed + int(f), skipped + int(s)
        skips += [f"{name}: {line.strip()}" for line in SKIP.findall(out)]
        if case.find("failure") is not None or case.find("error") is not None:
            failing.append((name, FAIL.findall(out)))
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
    for name, functions in failing:
        print(f"  failed: {name}")
        # A long output is cut in the middle in CI's excerpt: its end names what failed.
        for text in functions[:10]:
            print("    " + text.strip().replace("\n", "\n    "))
    reports = sanitizer_reports(reports_folder, outputs)
    if reports:
        print(f"Sanitizer reports: {reports} (each fails the run)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
