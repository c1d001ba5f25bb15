"""Names the tests that ctest skipped, with the reasons they gave, from ctest's JUnit results
(ctest --output-junit FILE).

    skipped-tests.py [--fail] FILE

ctest counts a skipped test among the passed ones in its summary: this says which were skipped
and why. With --fail the status is 1 when any test was skipped (for CI, which installs what
every test needs); without it, 0.
"""

import sys
import xml.etree.ElementTree as ElementTree


def reasons(output):
    """The lines of a test's output that say what it skipped: the e2e modules' "skipped:" lines,
    GoogleTest's "Skipped" report and the line after it; else the last line."""
    lines = [line for line in (output or "").splitlines() if line.strip()]
    found = []
    for i, line in enumerate(lines):
        if line.startswith("skipped:"):
            found.append(line[len("skipped:"):].strip())
        elif line.endswith(": Skipped") and i + 1 < len(lines):
            found.append(lines[i + 1].strip())
    return found or lines[-1:]


def main(argv):
    fail = "--fail" in argv
    paths = [a for a in argv if a != "--fail"]
    if len(paths) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    skipped = []
    for case in ElementTree.parse(paths[0]).getroot().iter("testcase"):
        if case.find("skipped") is not None:
            skipped.append((case.get("name"), reasons(case.findtext("system-out"))))
    if not skipped:
        return 0
    print(f"{len(skipped)} test(s) skipped:")
    for name, why in skipped:
        print(f"  {name}")
        for reason in why:
            print(f"      {reason}")
    return 1 if fail else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
