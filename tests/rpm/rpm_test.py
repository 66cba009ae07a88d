"""The RPM, checked on this machine the way Fedora and openSUSE would take it.

Reads the package's fields (`rpm -qip`), its Requires against the libraries
the program links, and its files (`rpm -qlp`): the program, the desktop
entry, the AppStream file, the icons, the manual page and the licence in the
places those systems use, and none of the system's own folders. rpmlint
reports no error, and docs/packaging.md explains each of its warnings. Then the
package is installed into a scratch root (`rpm -i --root DIR --nodeps`,
since this machine has no RPM database of the libraries): the desktop entry
and AppStream file validated there, the program started from there on a
virtual screen, its scene and window class checked and the exit picture
ending it with 0; `rpm -e --root DIR` takes every file away again.

Installs into a folder of its own only, but rpm wants root for it: run it as
root (CI does). Prints one PASS or FAIL line per check and "N passed, M failed".
"""

import argparse
import re
import sys
import tempfile
from pathlib import Path

from tests.deb import deb_test
from tests.harness.checks import check
from tests.harness.report import Report
from tests.harness.session import Session

PACKAGE = "krampliki"
PROGRAM = Path("/usr/bin/krampliki")
LICENCE = Path("/usr/share/licenses/krampliki/copyright")
# The program first.
INSTALLED_FILES = [PROGRAM, *deb_test.DESKTOP_FILES, LICENCE]
# The one folder the package owns; the folders above its files are the system's.
OWN_FOLDERS = [LICENCE.parent]
# Links rpmbuild adds from the program's build id to the program, which
# debugging tools use to find it.
BUILD_ID_LINKS = Path("/usr/lib/.build-id")
WANTED_FIELDS = {
    "Name": PACKAGE, "Version": "1.0.0", "Release": "1", "Architecture": "x86_64",
    "Group": "Amusements/Games", "License": "LicenseRef-proprietary AND ParaType-Free-Font-1.3",
    "Vendor": "Мирталон", "Packager": "Мирталон <krampliki@mirtalon.ru>",
}


def fields(rpm):
    """`rpm -qip`'s fields, the description (the lines after "Description :") under its own name."""
    out = deb_test.run(["rpm", "-qip", str(rpm)])
    head, _, description = out.partition("\nDescription :\n")
    found = {"Description": description.strip()}
    for line in head.splitlines():
        name, colon, value = line.partition(":")
        if colon:
            found[name.strip()] = value.strip()
    return found


def check_fields(rpm):
    found = fields(rpm)
    wrong = {name: found.get(name) for name, value in WANTED_FIELDS.items() if found.get(name) != value}
    check(not wrong, f"rpm -qip shows {wrong}, expected {WANTED_FIELDS}")
    check(rpm.name == f"{found['Name']}-{found['Version']}-{found['Release']}.{found['Architecture']}.rpm",
          f"the file is called {rpm.name}, not after its name, version, release and architecture")
    check(found.get("Summary", "")[:1].isupper(), f"the summary {found.get('Summary')!r} is missing or not capitalised")
    check("ladybird" in found["Description"], f"the description does not tell the game: {found['Description']!r}")
    # A relocated package would leave the desktop entry naming a program off the PATH.
    prefixes = deb_test.run(["rpm", "-qp", "--queryformat", "%{PREFIXES}", str(rpm)])
    check(prefixes == "(none)", f"the package is relocatable to {prefixes}")


def check_files(rpm):
    listed = [Path(line) for line in deb_test.run(["rpm", "-qlp", str(rpm)]).split()]
    missing = [str(path) for path in INSTALLED_FILES if path not in listed]
    check(not missing, f"rpm -qlp lacks {', '.join(missing)}")
    foreign = [str(path) for path in listed
               if path not in INSTALLED_FILES + OWN_FOLDERS and BUILD_ID_LINKS not in (path, *path.parents)]
    check(not foreign, f"the package also holds {', '.join(foreign)}, not its own")
    licences = deb_test.run(["rpm", "-qLp", str(rpm)]).split()
    check(licences == [str(LICENCE)], f"the files marked as licences are {licences}, not {LICENCE}")


def check_requires(rpm, program):
    """Requires names every library the (installed) program links, as rpm's dependency generator writes it."""
    requires = set(deb_test.run(["rpm", "-qp", "--requires", str(rpm)]).splitlines())
    for soname in deb_test.needed_libraries(program):
        check(f"{soname}()(64bit)" in requires,
              f"the program links {soname}, but Requires is {', '.join(sorted(requires))}")


def check_rpmlint(rpm, source):
    out = deb_test.run(["rpmlint", "-c", str(source / "packaging/linux/rpmlint.toml"), str(rpm)],
                       timeout=300, allowed=(0, 64, 66))
    # krampliki.x86_64: W: no-url-tag
    said = re.findall(r"^\S+: ([EW]): (\S+)", out, re.M)
    errors = sorted({tag for level, tag in said if level == "E"})
    check(not errors, f"rpmlint reports errors: {', '.join(errors)}\n{out.strip()}")
    warnings = {tag for level, tag in said if level == "W"}
    unexplained = warnings - deb_test.readme_explained_tags(source / "docs" / "packaging.md", "rpmlint")
    check(not unexplained, f"rpmlint warns of {', '.join(sorted(unexplained))}, which docs/packaging.md does not explain:\n"
          + out.strip())


def install(rpm, root):
    deb_test.run(["rpm", "-i", "--root", root, "--nodeps", str(rpm)])
    known = deb_test.run(["rpm", "-q", "--root", root, PACKAGE]).strip()
    check(known == rpm.name.removesuffix(".rpm"), f"rpm -q in the scratch root says {known!r}")


def check_installed_files(root):
    for path in INSTALLED_FILES:
        check(deb_test.under(root, path).is_file(), f"{path} is not installed in the scratch root")


def erase(root):
    deb_test.run(["rpm", "-e", "--root", root, PACKAGE])
    left = [str(path) for path in INSTALLED_FILES + OWN_FOLDERS if deb_test.under(root, path).exists()]
    check(not left, f"rpm -e left {', '.join(left)}")
    check(not any(deb_test.under(root, BUILD_ID_LINKS).rglob("*")), f"rpm -e left links in {BUILD_ID_LINKS}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rpm", required=True, type=Path, help="the package to check")
    parser.add_argument("--source", required=True, type=Path, help="the repository (assets, docs/packaging.md, rpmlint's setting)")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    rpm = options.rpm.resolve()
    report = Report()
    if not rpm.is_file():
        report.fail("the package exists", f"{rpm} is missing: cmake --workflow --preset rpm builds it")
        return report.finish()

    report.check("rpm -qip: krampliki 1.0.0-1, x86_64, the group, licence, vendor, packager, a capitalised "
                 "summary and the description; not relocatable", lambda: check_fields(rpm))
    report.check("rpm -qlp: the program in /usr/bin, the desktop entry, AppStream file, icons, manual page and the "
                 "licence (marked as one) where Fedora keeps them, and no folder of the system's",
                 lambda: check_files(rpm))
    report.check("rpmlint reports no error, and docs/packaging.md explains each warning",
                 lambda: check_rpmlint(rpm, options.source))

    with tempfile.TemporaryDirectory(prefix="krampliki-rpm-") as root:
        program = deb_test.under(root, PROGRAM)

        def run_installed():
            with Session(*deb_test.SCREEN, options.out) as session:
                deb_test.run_from_path(session, options.source / "assets", [str(program)], root)

        report.sequence([
            ("rpm -i --root DIR --nodeps installs it into a scratch root", lambda: install(rpm, root)),
            ("the program, desktop entry, AppStream file, icons, manual page and licence are installed there",
             lambda: check_installed_files(root)),
            ("Requires names every library the installed program links", lambda: check_requires(rpm, program)),
            ("desktop-file-validate and appstreamcli validate --no-net pass on the installed files",
             lambda: deb_test.check_validators(root)),
            ("the installed program shows the scene in a window of the entry's StartupWMClass; "
             "the exit picture ends it with 0", run_installed),
            ("rpm -e --root DIR takes every file of it away again", lambda: erase(root)),
        ])
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
