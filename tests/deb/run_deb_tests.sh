#!/usr/bin/env bash
# Checks the Debian package on this machine: lintian, then installed with
# apt-get, started on a virtual screen, and removed again without a trace.
# Installs and removes the package, so it runs as root (or with sudo).
# Builds nothing: expects the package from `cmake --workflow --preset deb`.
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
exec /usr/bin/python3 -B "$root/tests/deb/deb_test.py" --deb "$deb" --source "$root" --out "$root/build/deb/e2e"
