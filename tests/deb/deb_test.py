"""The Debian package on this machine, the way a parent uses it.

Checks the package with lintian and its fields against the libraries the
program links, installs it with apt-get, validates the installed desktop
entry and AppStream file, starts the game from the PATH and through the
desktop entry's Exec line and looks at the scene, then removes and purges
the package and compares the machine's files with the list taken before the
install.

This installs and removes a package: run it as root (CI does) or with sudo
at hand. Prints one PASS or FAIL line per check and "N passed, M failed".
Standard library only, plus the end-to-end harness in tests/harness.
"""

import argparse
import configparser
import io
import os
import re
import shlex
import subprocess
import sys
import tarfile
import tempfile
import tomllib
from pathlib import Path
from types import SimpleNamespace

from tests.e2e import board, scene_test
from tests.harness.checks import CheckFailed, HarnessError, check
from tests.harness.processes import group_members
from tests.harness.report import Report
from tests.harness.session import Session
from tests.harness.waiting import wait_for

PACKAGE = "krampliki"
APP_ID = "ru.mirtalon.Krampliki"
# The library packages both families ship under one name, and their versions.
SHARED_PACKAGES = Path(__file__).resolve().parents[2] / "packaging" / "linux" / "shared_packages.toml"
DESKTOP_ENTRY = Path(f"/usr/share/applications/{APP_ID}.desktop")
METAINFO = Path(f"/usr/share/metainfo/{APP_ID}.metainfo.xml")
# What the desktop reads, where every family of Linux systems keeps it (the RPM's checks use them too).
DESKTOP_FILES = [
    DESKTOP_ENTRY, METAINFO,
    *(Path(f"/usr/share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png") for size in (48, 64, 128, 256)),
    Path(f"/usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg"),
    Path("/usr/share/man/man6/krampliki.6.gz"),
]
# The program first.
INSTALLED_FILES = [
    Path("/usr/games/krampliki"), *DESKTOP_FILES,
    Path("/usr/share/doc/krampliki/copyright"), Path("/usr/share/doc/krampliki/changelog.gz"),
]
# Where a package's files, and dpkg's record of them, can land. Caches and
# logs that apt keeps of every package it handles are not the package's.
WATCHED = ["/usr", "/etc", "/opt", "/var/lib/dpkg/info"]
# Caches of the whole folder, rebuilt by other packages' triggers whenever a
# package adds to it or takes from it (hicolor-icon-theme with
# gtk-update-icon-cache, desktop-file-utils). Whether they exist depends on
# what else the machine has; they belong to it, not to the game, and must
# only forget the game again.
FOLDER_CACHES = [Path("/usr/share/icons/hicolor/icon-theme.cache"), Path("/usr/share/applications/mimeinfo.cache")]
SCREEN = (1366, 768)
MAIN_WINDOW_TITLE = "Крамплики"
APT_TIMEOUT = 600
# Debian's architectures the package is built for, and the multiarch folder
# of each one's libraries.
MULTIARCH = {"amd64": "x86_64-linux-gnu", "arm64": "aarch64-linux-gnu"}


def as_root(args):
    return args if os.geteuid() == 0 else ["sudo", *args]


def run(args, timeout=120, allowed=(0,), env=None):
    """Runs a tool; its output. Fails the check on an exit code not in `allowed`."""
    env = {**(env or os.environ), "DEBIAN_FRONTEND": "noninteractive", "LC_ALL": "C.UTF-8"}
    try:
        done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
    except FileNotFoundError as error:
        raise HarnessError(f"{args[0]} is not installed (tools/install-deps.sh packaging installs it)") from error
    if done.returncode not in allowed:
        raise CheckFailed(f"{' '.join(map(str, args))} ended with {done.returncode}:\n"
                          f"{(done.stdout + done.stderr).strip()[-3000:]}")
    return done.stdout


def apt_get(*args):
    # Waits for another apt or dpkg run on the machine rather than failing.
    return run(as_root(["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300", *args]), APT_TIMEOUT)


def dpkg_status():
    """The package's status words as dpkg keeps them ("install ok installed"); empty when dpkg knows nothing of it."""
    done = subprocess.run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], capture_output=True, text=True)
    return done.stdout.split() if done.returncode == 0 else []


def installed():
    return dpkg_status()[-1:] == ["installed"]


def files_on_machine():
    """Every file, folder and link under the watched places, but for the folders' caches."""
    found = set()
    for top in WATCHED:
        for folder, subfolders, files in os.walk(top):
            found.add(folder)
            found.update(os.path.join(folder, name) for name in files + subfolders)
    return found - {str(cache) for cache in FOLDER_CACHES}


def check_caches_forget_game():
    for cache in FOLDER_CACHES:
        check(not cache.is_file() or APP_ID.encode() not in cache.read_bytes(), f"{cache} still names {APP_ID}")


def differences(before, after):
    added = sorted(after - before)
    gone = sorted(before - after)
    return "; ".join(part for part in (
        f"{len(added)} new: {', '.join(added[:20])}" if added else "",
        f"{len(gone)} missing: {', '.join(gone[:20])}" if gone else "") if part)


# --- the package as a file ------------------------------------------------------

def control_fields(deb):
    fields = {}
    for line in run(["dpkg-deb", "--field", str(deb)]).splitlines():
        name, colon, value = line.partition(":")
        if colon and not line.startswith(" "):
            fields[name] = value.strip()
    return fields


def linked_libraries(deb):
    """The sonames the packaged program asks the dynamic linker for."""
    with tempfile.TemporaryDirectory(prefix="krampliki-deb-") as folder:
        data = subprocess.run(["dpkg-deb", "--fsys-tarfile", str(deb)], capture_output=True, check=True).stdout
        program = Path(folder) / "krampliki"
        with tarfile.open(fileobj=io.BytesIO(data)) as tar:
            member = tar.extractfile("./usr/games/krampliki")
            check(member is not None, "the package holds no usr/games/krampliki")
            program.write_bytes(member.read())
        return needed_libraries(program)


def needed_libraries(program):
    """The sonames `program` asks the dynamic linker for."""
    # readelf reads the dynamic section of a program of any architecture.
    dump = run(["readelf", "-d", str(program)])
    return re.findall(r"\(NEEDED\)\s+Shared library: \[(\S+)\]", dump)


def package_of_library(soname, arch):
    """The installed package that holds the `arch` library of that soname (not, say, the i386 one Wine brings)."""
    for line in run(["dpkg-query", "-S", f"*/{soname}"], allowed=(0, 1)).splitlines():
        packages, _, path = line.partition(": ")
        if path.endswith(f"/{MULTIARCH[arch]}/{soname}"):
            return packages.split(",")[0].split(":")[0].strip()
    raise CheckFailed(f"no installed package holds the {arch} {soname}")


def version_at_least(version, lowest):
    return subprocess.run(["dpkg", "--compare-versions", version, "ge", lowest]).returncode == 0


def check_depends_shipped_by_every_family(depends, table):
    """Every package of `depends` (a Depends field) is one `table` (shared_packages.toml) lists, in a version
    every release it lists ships."""
    releases = table["releases"]
    for part in (part.strip() for part in depends.split(",") if part.strip()):
        match = re.fullmatch(r"(\S+)(?:\s*\(>=\s*([^)\s]+)\))?", part)
        check(match, f"Depends asks {part!r}: only a package, or one of a lowest version, is understood")
        name, lowest = match.groups()
        shipped = table["packages"].get(name)
        check(shipped is not None, f"Depends names {name}, which packaging/linux/shared_packages.toml does not list "
                                   f"as shipped under that name by every family")
        check(sorted(shipped) == sorted(releases), f"shared_packages.toml gives {name} for {sorted(shipped)}, "
                                                   f"not for each of {releases}")
        if lowest:
            older = [release for release in releases if not version_at_least(shipped[release], lowest)]
            check(not older, f"Depends asks {part}, newer than {', '.join(older)} ships "
                             f"({', '.join(shipped[release] for release in older)})")


def check_fields(deb, arch="amd64"):
    fields = control_fields(deb)
    wanted = {"Package": PACKAGE, "Architecture": arch, "Section": "games"}
    for name, value in wanted.items():
        check(fields.get(name) == value, f"{name} is {fields.get(name)!r}, expected {value!r}")
    check(deb.name == f"{PACKAGE}_{fields.get('Version')}_{arch}.deb",
          f"the file is called {deb.name}, not after its package, version and architecture")
    check(fields.get("Description", "").strip(), "the package has no description")
    depends = {re.split(r"[\s(]", part.strip(), 1)[0] for part in fields.get("Depends", "").split(",") if part.strip()}
    for soname in linked_libraries(deb):
        package = package_of_library(soname, arch)
        check(package in depends, f"the program links {soname} of {package}, but Depends is {fields.get('Depends')}")
    check_depends_shipped_by_every_family(fields.get("Depends", ""), tomllib.loads(SHARED_PACKAGES.read_text()))


def readme_explained_tags(readme, tool):
    """The tags of `tool` (lintian, rpmlint) that the packaging notes' list of its remaining warnings names."""
    text = Path(readme).read_text(encoding="utf-8")
    # The heading's line alone, then everything up to the next heading or the end.
    section = re.search(rf"^#+ [^\n]*{tool}[^\n]*$(.*?)(?=^#|\Z)", text, re.M | re.S | re.I)
    check(section is not None, f"{readme} has no section on {tool}'s warnings")
    return set(re.findall(r"^- `([a-z0-9-]+)`", section.group(1), re.M))


def check_lintian(deb, readme):
    args = ["lintian", "--no-tag-display-limit", str(deb)]
    if os.geteuid() == 0:
        args.insert(1, "--allow-root")
    out = run(args, timeout=600, allowed=(0, 1, 2))
    errors = [line for line in out.splitlines() if line.startswith("E:")]
    check(not errors, "lintian reports errors:\n" + "\n".join(errors))
    warnings = {line.split()[2] for line in out.splitlines() if line.startswith("W:")}
    unexplained = warnings - readme_explained_tags(readme, "lintian")
    check(not unexplained, f"lintian warns of {', '.join(sorted(unexplained))}, which docs/packaging.md does not explain:\n"
          + out.strip())


# --- installed ------------------------------------------------------------------

def check_installed_files():
    listed = set(run(["dpkg-query", "-L", PACKAGE]).split())
    for path in INSTALLED_FILES:
        check(path.is_file(), f"{path} is not installed")
        check(str(path) in listed, f"{path} is not a file of the package")


def under(root, path):
    """`path` of an installed system, in a tree unpacked at `root`."""
    return Path(root) / path.relative_to("/")


def desktop_entry(root="/"):
    parser = configparser.RawConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(under(root, DESKTOP_ENTRY), encoding="utf-8")
    return parser["Desktop Entry"]


def exec_command():
    """The entry's Exec line as a command, without the field codes a launcher would fill in."""
    words = shlex.split(desktop_entry()["Exec"])
    return [word for word in words if not re.fullmatch(r"%[fFuUdDnNickvm]", word)]


def check_validators(root="/"):
    run(["desktop-file-validate", str(under(root, DESKTOP_ENTRY))])
    run(["appstreamcli", "validate", "--no-net", str(under(root, METAINFO))])


class InstalledGame:
    """The installed game on a virtual screen, started with `command`."""

    def __init__(self, session, assets, command):
        # The installed program is checked by its scene alone: no comparison
        # with the headless frame, no pointer-grab probe.
        case = SimpleNamespace(command=command,
                               options=SimpleNamespace(assets=assets, headless_frame=None, grab_probe=None))
        self.session = session
        self._temp = tempfile.TemporaryDirectory(prefix="krampliki-deb-")
        self.game = board.Game(session, case, env=board.game_env(self._temp.name, PATH=user_path()))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.game.__exit__(*exc)
        self._temp.cleanup()

    def shows_scene(self, label):
        self.game.wait_for_scene()
        self.game.wait_until(scene_test.whole_scene, label)

    def window_instance(self):
        """The instance (the first word of WM_CLASS) of the visible window captioned like the main window.

        GNOME's and Plasma's shells match it to the entry's StartupWMClass;
        the class, the second word, is the name switchers show.
        """
        env = self.session.env()
        instances = []
        for window in run(["xdotool", "search", "--onlyvisible", "--name", ""], allowed=(0, 1), env=env).split():
            prop = run(["xprop", "-id", window, "_NET_WM_NAME", "WM_CLASS"], env=env)
            # _NET_WM_NAME(UTF8_STRING) = "title"
            # WM_CLASS(STRING) = "instance", "class"
            title = re.search(r'^_NET_WM_NAME\(UTF8_STRING\) = "(.*)"$', prop, re.M)
            names = re.search(r'^WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"$', prop, re.M)
            if title and title.group(1) == MAIN_WINDOW_TITLE:
                instances.append(names.group(1) if names else None)
        check(len(instances) == 1, f"{len(instances)} visible windows are captioned {MAIN_WINDOW_TITLE}")
        return instances[0]


def user_path():
    """The PATH a login gives a user who is not root (ENV_PATH of /etc/login.defs).

    A parent's desktop session starts the game with it; root's own PATH
    leaves out the folder Debian keeps games in.
    """
    for line in Path("/etc/login.defs").read_text(errors="replace").splitlines():
        words = line.split()
        if len(words) == 2 and words[0] == "ENV_PATH" and words[1].startswith("PATH="):
            return words[1][len("PATH="):]
    raise HarnessError("/etc/login.defs sets no ENV_PATH")


def run_from_path(session, assets, command=("krampliki",), root="/"):
    """Started with `command`: the scene in a window of the entry's StartupWMClass; the exit picture ends it with 0."""
    with InstalledGame(session, assets, list(command)) as installed_game:
        installed_game.shows_scene("from-path")
        wanted = desktop_entry(root).get("StartupWMClass")
        got = installed_game.window_instance()
        check(got == wanted, f"the window's instance is {got!r}, the desktop entry's StartupWMClass {wanted!r}")
        exit_box = installed_game.game.layout.exit_box
        session.click(exit_box.left + exit_box.width // 2, exit_box.top + exit_box.height // 2)
        installed_game.game.expect_exit(0)


def run_from_desktop_entry(session, assets):
    with InstalledGame(session, assets, exec_command()) as installed_game:
        installed_game.shows_scene("from-desktop-entry")
        session.key("alt+F4")
        installed_game.game.expect_exit(0)


# The PATH of a session manager that leaves Debian's games folder out.
PATH_WITHOUT_GAMES = "/usr/local/bin:/usr/bin:/bin"


def run_by_launcher(*launcher):
    """A menu's launcher (`launcher` and the entry) starts the game with a PATH that lacks /usr/games:
    the scene shows; Alt+F4 ends it."""
    def run(session, assets):
        layout = board.LAYOUTS[SCREEN]
        pictures = board.Pictures(assets)
        with tempfile.TemporaryDirectory(prefix="krampliki-deb-") as temp:
            env = board.game_env(temp, PATH=PATH_WITHOUT_GAMES)
            started = session.launch(list(launcher), env=env, cwd=temp, name=launcher[0])
            # The launcher hands the game on and ends; the game stays in its process group.
            code = started.wait_exit()
            check(code == 0, f"{' '.join(launcher)} ended with {code}:\n{started.output()}")
            session.wait_until(lambda image: scene_test.whole_scene(board.Screen(image, layout, pictures)),
                               f"from-{launcher[0]}")
            session.key("alt+F4")
            wait_for(lambda: not group_members(started.pid), 5.0, f"the game {launcher[0]} started to end")
    return run


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--deb", required=True, type=Path, help="the package to check")
    parser.add_argument("--source", required=True, type=Path, help="the repository (assets, docs/packaging.md)")
    parser.add_argument("--out", required=True, type=Path, help="folder for screenshots and logs")
    options = parser.parse_args()
    deb = options.deb.resolve()
    assets = options.source / "assets"
    report = Report()
    if not deb.is_file():
        report.fail("the package exists", f"{deb} is missing: cmake --workflow --preset deb builds it")
        return report.finish()

    report.check("the fields: krampliki, amd64, section games, a description, Depends on every library it links, "
                 "each a package every family ships in that version (packaging/linux/shared_packages.toml)",
                 lambda: check_fields(deb))
    report.check("lintian reports no error, and docs/packaging.md explains each warning",
                 lambda: check_lintian(deb, options.source / "docs" / "packaging.md"))

    # Left from an earlier run that stopped half way: the list of files
    # before must be of a machine without the package.
    if dpkg_status():
        apt_get("purge", PACKAGE)
    before = files_on_machine()
    listed = []

    def install():
        apt_get("install", "--no-install-recommends", str(deb))
        listed.extend(run(["dpkg-query", "-L", PACKAGE]).split())

    def removed():
        apt_get("remove", PACKAGE)
        left = [path for path in listed if os.path.lexists(path) and not os.path.isdir(path)]
        check(not left, f"files of the package are still there: {', '.join(left)}")
        check_caches_forget_game()
        after = files_on_machine()
        check(after == before, f"the machine's files differ from before the install: {differences(before, after)}")

    def purged():
        # A package without configuration files is gone whole after a
        # remove, and apt then knows no package of that name to purge.
        if dpkg_status():
            apt_get("purge", PACKAGE)
        check(not dpkg_status(), f"dpkg still keeps the package as {' '.join(dpkg_status())}")
        after = files_on_machine()
        check(after == before, f"the machine's files differ from before the install: {differences(before, after)}")

    report.sequence([
        (f"apt-get install ./{deb.name} installs it", install),
        ("the program, desktop entry, AppStream file, icons, copyright, change log and manual are installed",
         check_installed_files),
        ("desktop-file-validate and appstreamcli validate --no-net pass on the installed files", check_validators),
    ])
    runs = [
        ("`krampliki` from the PATH shows the scene in a window of the entry's StartupWMClass; "
         "the exit picture ends it with 0", run_from_path),
        ("the desktop entry's Exec line starts it too; Alt+F4 ends it with 0", run_from_desktop_entry),
        ("gio launch starts it from the entry with /usr/games off the PATH",
         run_by_launcher("gio", "launch", str(DESKTOP_ENTRY))),
        ("gtk-launch finds the entry by its id and starts it with /usr/games off the PATH",
         run_by_launcher("gtk-launch", APP_ID)),
    ]
    removal = [
        ("apt-get remove leaves none of its files: the machine's files are those from before", removed),
        ("apt-get purge, where anything is left to purge, leaves no record of it and the files as before", purged),
    ]
    if installed():
        try:
            with Session(*SCREEN, options.out) as session:
                for name, game_run in runs:
                    report.check(name, lambda game_run=game_run: game_run(session, assets))
        except HarnessError as error:
            report.fail("the virtual screen starts", error)
        report.sequence(removal)
    else:
        for name, _ in runs + removal:
            report.fail(name, "not reached: the package is not installed")
    return report.finish()


if __name__ == "__main__":
    sys.exit(main())
