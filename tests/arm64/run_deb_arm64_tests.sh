#!/usr/bin/env bash
# Checks the Debian package for 64-bit ARM on this machine: its fields and
# lintian as for the amd64 package, then unpacked and its program run under
# qemu (installing it needs an arm64 system). Builds nothing: expects the
# package from `cmake --workflow --preset deb-arm64`. Needs the arm64 and
# packaging extras of tools/install-deps.sh. Screenshots and logs go to
# build/deb-arm64/e2e/.
#   tests/arm64/run_deb_arm64_tests.sh [path/to/krampliki_VERSION_arm64.deb]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
if [ $# -gt 0 ]; then
  deb="$1"
else
  packages=("$root"/build/deb-arm64/krampliki_*_arm64.deb)
  deb="${packages[0]}"
fi
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
exec /usr/bin/python3 -B -m tests.arm64.deb_arm64_test --deb "$deb" --source "$root" \
  --launcher qemu-aarch64-static --out "$root/build/deb-arm64/e2e"
