#!/usr/bin/env bash
# Checks the Windows Installer package under Wine on a 1366 x 768 virtual
# screen, in a fresh prefix: the package's fields, msiexec's silent install,
# what it installs, the game started through its Start menu shortcut, the
# same package installed again, the silent removal; then a later version
# built from the same source replacing it. Builds nothing but that later
# version: expects `cmake --workflow --preset windows-msi` (the package, the
# .exe and shell_probe.exe in build/windows). Needs the `windows` and
# `packaging` extras of tools/install-deps.sh. Screenshots and logs go to
# build/windows/msi-e2e/.
#   tests/windows/run_msi_tests.sh [path/to/krampliki-VERSION-win64.msi]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/windows"
if [ $# -gt 0 ]; then
  msi="$1"
else
  packages=("$build"/krampliki-*-win64.msi)
  msi="${packages[0]}"
fi
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
exec python3 -B -m tests.windows.msi_test --msi "$msi" --exe "$build/krampliki.exe" \
  --probe "$build/shell_probe.exe" --source "$root" --out "$build/msi-e2e"
