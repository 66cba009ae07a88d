#!/usr/bin/env bash
# Checks the Debian package on this machine: lintian, then installed with
# apt-get, started on a virtual screen, and removed again without a trace;
# then its program on the desktops of the end-to-end tests, and as ordinary
# accounts (several children on one computer).
# Installs and removes the package, so it runs as root (or with sudo).
# Builds nothing: expects the package from `cmake --workflow --preset deb`,
# and the development build (build/linux) for the desktop checks' tools.
# Needs the `packaging` extra of tools/install-deps.sh. Screenshots and logs
# go to build/deb/e2e/.
#   tests/deb/run_deb_tests.sh [path/to/krampliki_VERSION_amd64.deb]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -gt 0 ]; then
  deb="$1"
else
  packages=("$root"/build/deb/krampliki_*_amd64.deb)
  deb="${packages[0]}"
fi
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
/usr/bin/python3 -B -m tests.deb.deb_test --deb "$deb" --source "$root" --out "$root/build/deb/e2e"

# The desktop checks again, with the Release binary the package carries:
# faster than the development build, it has met races that one did not.
# The cases and their tools are the development build's (build/linux).
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
# The accounts' cases run it as ordinary users, who must reach it.
chmod 755 "$unpacked"
for label in desktop accounts; do
  /usr/bin/python3 -B "$root/tests/e2e/run_cases_with.py" --build-dir "$root/build/linux" --label "$label" \
    --program "$unpacked/usr/games/krampliki" --out "$root/build/deb/e2e/$label"
done
