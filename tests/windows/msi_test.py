"""The Windows Installer package under Wine, the way a school's deployment tool uses it.

The package as a file (msiinfo): per-machine, Russian, its name, publisher,
version and fixed upgrade code. Then in a fresh prefix: `msiexec /i PKG /qn`
installs it; the program, the Start menu shortcut and the entry in the list
of installed programs (read from the registry from inside Wine with
shell_probe.exe) are there; the installed game shows its scene and the exit
picture ends it with 0; installing the same package again duplicates
nothing; `msiexec /x PKG /qn` leaves no file, shortcut or registry entry of
ours. Then a later version of the same package, built here from the same
source, replaces it; the older one refuses to install over it; removing the
later one again leaves nothing.

Prints one PASS or FAIL line per check and "N passed, M failed".
Standard library only (and msitools), plus the end-to-end harness in tests/harness.
"""

import subprocess
import sys
import tempfile
from pathlib import Path

from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.report import Report
from tests.windows.installation import (APP_NAME, INSTALL_DIR, INSTALLER_TIMEOUT, PROGRAM, PUBLISHER,
                                        UNINSTALL_KEYS, VERSION, check_in_fresh_prefix, parse_options)

# The same for every version: what makes a later one replace this one.
UPGRADE_CODE = "{C1EE67E2-4457-42F6-8620-E22BE35918B5}"
LATER_VERSION = "1.0.1"
INSTALLER_PRODUCTS = "HKLM\\Software\\Classes\\Installer\\Products"
# Windows Installer's "another version of this product is installed" (1603), as Wine passes it on: its lowest 8 bits.
REFUSED = 1603 & 0xFF
# Windows puts a per-machine package's shortcuts into the Start menu of all
# users; Wine's Windows Installer into the installing user's (a FIXME in
# Wine's msi). The shortcut is looked for in both.
START_MENUS = ["ProgramData/Microsoft/Windows/Start Menu/Programs",
               "users/*/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"]


def msiinfo(*args):
    try:
        done = subprocess.run(["msiinfo", *args], capture_output=True, text=True, timeout=60)
    except FileNotFoundError as error:
        raise HarnessError("msiinfo is not installed (tools/install-deps.sh packaging installs it)") from error
    if done.returncode != 0:
        raise CheckFailed(f"msiinfo {' '.join(args)} failed: {done.stderr.strip()}")
    return done.stdout


def table(msi, name):
    """The rows of one of the package's tables, each a list of its columns (after the three lines of headers)."""
    return [line.split("\t") for line in msiinfo("export", str(msi), name).splitlines()[3:] if line]


def properties(msi):
    return {row[0]: row[1] for row in table(msi, "Property")}


def packed(guid):
    """A GUID as Windows Installer writes it into the registry: each part's hexadecimal digits turned round."""
    parts = guid.strip("{}").split("-")
    pairs = parts[3] + parts[4]
    return "".join(part[::-1] for part in parts[:3]) + "".join(pairs[i + 1] + pairs[i] for i in range(0, 16, 2))


class MsiRun:
    """The package, and a later version of it, installed and removed in one prefix."""

    def __init__(self, installation, msi, source, work):
        self.installation = installation
        self.wine = installation.wine
        self.msi = msi
        self.source = source
        self.later_msi = Path(work) / f"krampliki-{LATER_VERSION}-win64.msi"
        self.work = Path(work) / "wixl"
        self.product_code = None
        self.files_before = None

    def package_fields(self):
        wanted = {"ProductName": APP_NAME, "Manufacturer": PUBLISHER, "ProductVersion": VERSION,
                  "ProductLanguage": "1049", "ALLUSERS": "1", "UpgradeCode": UPGRADE_CODE,
                  "ARPNOMODIFY": "1", "ARPNOREPAIR": "1"}
        found = properties(self.msi)
        self.product_code = found.get("ProductCode")
        wrong = {name: found.get(name) for name, value in wanted.items() if found.get(name) != value}
        check(not wrong, f"the package's properties hold {wrong}, expected {wanted}")
        summary = msiinfo("suminfo", str(self.msi))
        check("\nTemplate: x64;1049\n" in summary, f"the package is not for x64 in Russian:\n{summary}")
        check(not table(self.msi, "CustomAction"), "the package has custom actions")

    def files(self):
        return {path for path in (self.wine.path / "drive_c").rglob("*")}

    def msiexec(self, *args):
        return self.wine.exit_code("msiexec", *args, timeout=INSTALLER_TIMEOUT)

    def install(self, msi=None):
        def step():
            if self.files_before is None:
                self.files_before = self.files()
            got = self.msiexec("/i", self.wine.windows_path(msi or self.msi), "/qn")
            check(got == 0, f"msiexec /i ended with {got}")
        return step

    def start_menu_shortcuts(self):
        drive = self.wine.path / "drive_c"
        found = [path for menu in START_MENUS for path in drive.glob(f"{menu}/{APP_NAME}*.lnk")]
        return ["C:\\" + "\\".join(path.relative_to(drive).parts) for path in found]

    def shortcut(self):
        shortcuts = self.start_menu_shortcuts()
        check(len(shortcuts) == 1, f"the Start menus hold {shortcuts}, not one shortcut \"{APP_NAME}\"")
        self.installation.shortcut(shortcuts[0])

    def uninstall_entry(self, version=VERSION, product_code=None):
        def step():
            code = product_code or self.product_code
            self.installation.uninstall_entry(f"{UNINSTALL_KEYS}\\{code}", {
                "DisplayName": APP_NAME, "Publisher": PUBLISHER, "DisplayVersion": version,
                "UninstallString": f"MsiExec.exe /X{code}", "NoModify": 1, "NoRepair": 1,
            })
            # The list of installed programs shows a package's icon from Windows Installer's record of the product.
            record = self.installation.probe_json("registry", f"{INSTALLER_PRODUCTS}\\{packed(code)}") or {}
            icon = self.wine.unix_path(record.get("ProductIcon", "C:\\"))
            check(icon.is_file() and icon.read_bytes() == (self.source / "assets/mainicon.ico").read_bytes(),
                  f"the product's icon {record.get('ProductIcon')} is not assets/mainicon.ico")
            entries = self.installation.entries_named_app()
            check(list(entries) == [code], f"the list of installed programs shows {APP_NAME} as {list(entries)}")
        return step

    def installed_once(self):
        """Nothing twice: one entry, one shortcut, one program folder holding only the program."""
        self.uninstall_entry()()
        self.shortcut()
        folders = [path.name for path in self.wine.unix_path(INSTALL_DIR).parent.iterdir()
                   if path.name.startswith(APP_NAME)]
        check(folders == [APP_NAME], f"Program Files holds {folders}")
        self.installation.program_in_place()
        files = sorted(path.name for path in self.wine.unix_path(INSTALL_DIR).iterdir())
        check(files == ["krampliki.exe"], f"{INSTALL_DIR} holds {files}")

    def remove(self, msi=None):
        def step():
            got = self.msiexec("/x", self.wine.windows_path(msi or self.msi), "/qn")
            check(got == 0, f"msiexec /x ended with {got}")
            self.wine.wait_until_idle()
            self.installation.gone(PROGRAM, INSTALL_DIR, *self.start_menu_shortcuts())
            self.nothing_left()
        return step

    def nothing_left(self):
        """No file Windows Installer or the game made, and no registry entry naming the game or the package."""
        added = self.files() - self.files_before
        check(all(path.is_dir() and not any(path.iterdir()) for path in added),
              f"new since the install: {sorted(str(path) for path in added if not path.is_dir())}")
        component = table(self.msi, "Component")[0][1]
        names = [APP_NAME, "krampliki", UPGRADE_CODE, packed(UPGRADE_CODE), packed(component)]
        product_codes = [self.product_code]
        if self.later_msi.is_file():
            product_codes.append(properties(self.later_msi)["ProductCode"])
        names += [code for product_code in product_codes for code in (product_code, packed(product_code))]
        registry = self.wine.registry_text().lower()
        found = [name for name in names if name.lower() in registry]
        check(not found, f"the registry still names {found}")

    def build_later_version(self):
        done = subprocess.run(["cmake", f"-DMSI={self.later_msi}", f"-DVERSION={LATER_VERSION}",
                               f"-DPROGRAM={self.installation.built_exe}",
                               f"-DICON={self.source / 'assets/mainicon.ico'}", f"-DWORK={self.work}",
                               "-P", str(self.source / "packaging/windows/msi.cmake")],
                              capture_output=True, text=True, timeout=300)
        check(done.returncode == 0, f"msi.cmake could not build {LATER_VERSION}:\n{done.stdout}{done.stderr}")
        later = properties(self.later_msi)
        check(later.get("UpgradeCode") == UPGRADE_CODE and later.get("ProductCode") != self.product_code,
              f"version {LATER_VERSION} has upgrade code {later.get('UpgradeCode')}, product code "
              f"{later.get('ProductCode')}")

    def later_replaces(self):
        self.install(self.later_msi)()
        self.uninstall_entry(LATER_VERSION, properties(self.later_msi)["ProductCode"])()
        self.installation.program_in_place()

    def older_refused(self):
        got = self.msiexec("/i", self.wine.windows_path(self.msi), "/qn")
        check(got == REFUSED, f"msiexec /i of {VERSION} over {LATER_VERSION} ended with {got}, not {REFUSED}")
        self.uninstall_entry(LATER_VERSION, properties(self.later_msi)["ProductCode"])()


def runs(msi, source):
    def run_all(report, installation):
        with tempfile.TemporaryDirectory(prefix="krampliki-msi-") as work:
            run = MsiRun(installation, msi, source, work)
            report.sequence([
                ("the package: per-machine (ALLUSERS 1), Russian (1049, x64;1049), Крамплики, Мирталон, 1.0.0, "
                 "the fixed upgrade code, no custom actions", run.package_fields),
                ("msiexec /i PKG /qn installs it and ends with 0", run.install()),
                (f"{PROGRAM} is the built .exe as it is", installation.program_in_place),
                (f"the Start menu shortcut \"{APP_NAME}\" leads to the program and shows its icon", run.shortcut),
                ("the list of installed programs has Крамплики, Мирталон, 1.0.0, MsiExec's uninstall command, "
                 "once, and the icon of assets/mainicon.ico", run.uninstall_entry()),
                ("the shortcut's target starts the game, which shows its scene and writes its sound file",
                 installation.start_from_shortcut),
                ("the exit picture ends it with exit code 0", installation.end_by_exit_picture),
                ("msiexec /i of the same package again ends with 0", run.install()),
                ("nothing is there twice: one entry, one shortcut, one folder with the one program",
                 run.installed_once),
                ("msiexec /x PKG /qn ends with 0 and leaves no file, shortcut or registry entry of ours, the game's "
                 "sound file gone too", run.remove()),
            ])
            report.sequence([
                (f"msi.cmake builds version {LATER_VERSION} from the same source, with the same upgrade code",
                 run.build_later_version),
                (f"{VERSION} installed again", run.install()),
                (f"{LATER_VERSION} over it replaces it: one entry, at {LATER_VERSION}", run.later_replaces),
                (f"{VERSION} over {LATER_VERSION} is refused with Windows Installer's 1603, {LATER_VERSION} stays",
                 run.older_refused),
                (f"msiexec /x of {LATER_VERSION} leaves nothing of either", run.remove(run.later_msi)),
            ])
    return run_all


def main():
    options = parse_options(__doc__.splitlines()[0], "msi", "the Windows Installer package to check")
    files = {"package": (options.msi, "windows-msi"), "program": (options.exe, "windows"),
             "probe": (options.probe, "windows")}
    return check_in_fresh_prefix(Report(), options, files, runs(options.msi.resolve(), options.source.resolve()))


if __name__ == "__main__":
    sys.exit(main())
