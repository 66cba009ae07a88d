"""The Debian package for 64-bit ARM, checked on this machine without an ARM system.

The same checks of the file as for the amd64 package (its fields, Depends
against the arm64 libraries the program links, lintian); then, since
installing it needs an arm64 system, the package is unpacked with
`dpkg-deb -x`: every file in its place, the desktop entry and AppStream
file validated, and the unpacked program started under qemu's user mode on
a virtual screen, its scene and window class checked and the exit picture
ending it with 0.

Prints one PASS or FAIL line per check and "N passed, M failed".
"""

import argparse
import sys
import tempfile
from pathlib import Path

from tests.deb import deb_test
from tests.harness.checks import HarnessError, check
from tests.harness.report import Report
from tests.harness.session import Session

ARCH = "arm64"


def check_unpacked_files(root):
    for path in deb_test.INSTALLED_FILES:
        check(deb_test.under(root, path).is_file(), f"the package holds no {path}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deb", required=True, type=Path, help="the package to check")
    parser.add_argument("--source", required=True, type=Path, help="the repository (assets, docs/packaging.md)")
    parser.add_argument("--launcher", required=True, help="the emulator that runs arm64 programs here")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    deb = options.deb.resolve()
    report = Report()
    if not deb.is_file():
        report.fail("the package exists", f"{deb} is missing: cmake --workflow --preset deb-arm64 builds it")
        return report.finish()

    report.check("the fields: krampliki, arm64, section games, a description, "
                 "Depends on every arm64 library it links, each a package every family ships in that version",
                 lambda: deb_test.check_fields(deb, ARCH))
    report.check("lintian reports no error, and docs/packaging.md explains each warning",
                 lambda: deb_test.check_lintian(deb, options.source / "docs" / "packaging.md"))

    with tempfile.TemporaryDirectory(prefix="krampliki-deb-arm64-") as root:
        program = deb_test.under(root, deb_test.INSTALLED_FILES[0])
        report.sequence([
            ("dpkg-deb -x unpacks it", lambda: deb_test.run(["dpkg-deb", "-x", str(deb), root])),
            ("the program, desktop entry, AppStream file, icons, copyright, change log and manual are in it",
             lambda: check_unpacked_files(root)),
            ("desktop-file-validate and appstreamcli validate --no-net pass on its files",
             lambda: deb_test.check_validators(root)),
        ])
        try:
            with Session(*deb_test.SCREEN, options.out) as session:
                report.check("the unpacked program under qemu shows the scene in a window of the entry's "
                             "StartupWMClass; the exit picture ends it with 0",
                             lambda: deb_test.run_from_path(session, options.source / "assets",
                                                            [options.launcher, str(program)], root))
        except HarnessError as error:
            report.fail("the virtual screen starts", error)
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
