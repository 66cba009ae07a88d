#!/usr/bin/env bash
# Checks the RPM on this machine: its fields, files, Requires and rpmlint,
# then installed into a scratch root, its program started there on a virtual
# screen, and erased again. Builds nothing: expects the package from
# `cmake --workflow --preset rpm`. rpm installs into the scratch root as
# root only, so this runs as root. Needs the `packaging` extra of
# tools/install-deps.sh. Screenshots and logs go to build/rpm/e2e/.
#   tests/rpm/run_rpm_tests.sh [path/to/krampliki-VERSION-RELEASE.x86_64.rpm]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -gt 0 ]; then
  rpm="$1"
else
  packages=("$root"/build/rpm/krampliki-*.x86_64.rpm)
  rpm="${packages[0]}"
fi
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
exec /usr/bin/python3 -B -m tests.rpm.rpm_test --rpm "$rpm" --source "$root" --out "$root/build/rpm/e2e"
