#!/usr/bin/env python3
"""The files of a Debian root before the game's package went in, and the proof that its removal left none.

    package_files.py snapshot ROOT LIST
        writes every file, folder and link under the root's /usr, /etc, /opt
        and /var/lib/dpkg/info, one a line, as the root names them
    package_files.py removed ROOT BEFORE LISTED
        after `apt-get remove krampliki`: BEFORE is the snapshot taken before
        the install, LISTED what `dpkg-query -L krampliki` listed while it
        was installed. Fails (exit status 1), naming each, when a file or
        link of the package is still there; when a folder of it is left
        that no other package has and that was not there before; when dpkg
        still keeps a record of the package; when anything that came with
        the install and belongs to no installed package bears the game's
        name; or when the icon cache still names the game.

The packages apt brought along stay, as they do on a parent's computer;
what is judged is what the game's package itself leaves. Standard library
only; the root's own dpkg-query is run through chroot.
"""

import os
import subprocess
import sys
from pathlib import Path

PACKAGE = "krampliki"
APP_ID = "ru.mirtalon.Krampliki"
# Where a package's files, and dpkg's record of them, can land.
WATCHED = ("/usr", "/etc", "/opt", "/var/lib/dpkg/info")
# Caches of a whole folder that other packages' triggers (gtk-update-icon-
# cache, desktop-file-utils) rebuild when a package adds to the folder or
# takes from it: the machine's, not the game's, but they must forget it.
FOLDER_CACHES = ("/usr/share/icons/hicolor/icon-theme.cache", "/usr/share/applications/mimeinfo.cache")


def inside(root, path):
    """`path` of the root's system, as this machine reaches it."""
    return os.path.join(root, path.lstrip("/"))


def files_of(root):
    """Every file, folder and link under the watched places, as the root names them."""
    found = set()
    for top in WATCHED:
        for folder, subfolders, files in os.walk(inside(root, top)):
            name = "/" + os.path.relpath(folder, root)
            found.add(name)
            found.update(f"{name}/{entry}" for entry in files + subfolders)
    return found - set(FOLDER_CACHES)


def owned_by_packages(root):
    """Every path a package installed in the root lists as its own."""
    owned = set()
    for listing in Path(inside(root, "/var/lib/dpkg/info")).glob("*.list"):
        owned.update(line for line in listing.read_text(errors="replace").splitlines() if line)
    return owned


def dpkg_record(root):
    """dpkg's status words for the package in the root; empty when it knows nothing of it."""
    done = subprocess.run(["chroot", root, "dpkg-query", "-W", "-f=${Status}", PACKAGE],
                          capture_output=True, text=True, timeout=60)
    return done.stdout.split() if done.returncode == 0 else []


def read_list(path):
    return {line for line in Path(path).read_text().splitlines() if line}


def removed(root, before_path, listed_path):
    before = read_list(before_path)
    listed = read_list(listed_path) - {"/."}
    owned = owned_by_packages(root)
    problems = []
    for path in sorted(listed):
        where = inside(root, path)
        if not os.path.lexists(where):
            continue
        if os.path.isdir(where) and not os.path.islink(where):
            if path not in owned and path not in before:
                problems.append(f"its folder {path} is left, which no other package has")
        else:
            problems.append(f"its file {path} is left")
    record = dpkg_record(root)
    if record:
        problems.append(f"dpkg still keeps it as {' '.join(record)}")
    came = sorted(files_of(root) - before - owned)
    named = [path for path in came if PACKAGE in path.lower() or APP_ID.lower() in path.lower()]
    problems += [f"{path} came with the install and bears the game's name" for path in named]
    for cache in FOLDER_CACHES:
        where = Path(inside(root, cache))
        if where.is_file() and APP_ID.encode() in where.read_bytes():
            problems.append(f"{cache} still names {APP_ID}")
    print(f"{len(listed)} paths of the package checked; {len(came)} paths that came with the install belong to "
          "no package (the dependencies' caches and settings), none of them named for the game")
    for problem in problems:
        print(f"FAILED: {problem}")
    if not problems:
        print("apt-get remove left none of the package's files")
    return 1 if problems else 0


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "snapshot":
        Path(sys.argv[3]).write_text("".join(f"{path}\n" for path in sorted(files_of(sys.argv[2]))))
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "removed":
        return removed(*sys.argv[2:])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
