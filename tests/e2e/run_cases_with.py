"""Runs the end-to-end cases of one CTest label against another build of the program.

The cases are registered for the development build; this takes their
commands from CTest as they stand and puts another program (and, if
given, launcher words such as an emulator) in its place, so the same
checks judge, say, the Release binary a package carries.

    run_cases_with.py --build-dir build/linux --label desktop --program PATH --out DIR [--launcher WORD]...
"""

import argparse
import json
import subprocess
import sys
import time
from pathlib import Path

# Each case starts and stops its own servers; on top of the case's own
# timeouts this only guards against a hung case.
CASE_TIMEOUT = 300


def registered_commands(build_dir, label):
    """(name, command, working folder) of each case carrying the label."""
    done = subprocess.run(["ctest", "--test-dir", str(build_dir), "--show-only=json-v1", "-L", f"^{label}$"],
                          capture_output=True, text=True, check=True)
    return [(test["name"], test["command"], working_directory(test)) for test in json.loads(done.stdout)["tests"]]


def working_directory(test):
    """Where CTest runs the case: the cases are modules, found from the folder they are registered to run in."""
    for prop in test.get("properties", []):
        if prop["name"] == "WORKING_DIRECTORY":
            return prop["value"]
    return None


def with_program(command, program, launchers, out):
    """`command` with the program, the launcher words and the output folder replaced."""
    result = []
    words = iter(command)
    for word in words:
        if word in ("--program", "--out"):
            next(words)
            continue
        result.append(word)
    result += ["--program", str(program), "--out", str(out)]
    for launcher in launchers:
        result += ["--launcher", launcher]
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build-dir", required=True, type=Path)
    parser.add_argument("--label", required=True)
    parser.add_argument("--program", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    parser.add_argument("--launcher", action="append", default=[])
    options = parser.parse_args()
    cases = registered_commands(options.build_dir, options.label)
    if not cases:
        sys.exit(f"no end-to-end case carries the label {options.label} in {options.build_dir}")
    failed = []
    for name, command, folder in cases:
        started = time.monotonic()
        try:
            code = subprocess.run(with_program(command, options.program.resolve(), options.launcher,
                                               options.out.resolve()), cwd=folder, timeout=CASE_TIMEOUT).returncode
        except subprocess.TimeoutExpired:
            code = "a timeout"
        verdict = "passed" if code == 0 else f"FAILED with {code}"
        print(f"{name} {verdict} in {time.monotonic() - started:.1f} s", flush=True)
        if code != 0:
            failed.append(name)
    print(f"{len(cases) - len(failed)} of {len(cases)} cases passed with {options.program}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
