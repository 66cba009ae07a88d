#!/usr/bin/env bash
# Checks the Windows installer under Wine on a 1366 x 768 virtual screen, in
# a fresh prefix: silent install, what it installs, the game started through
# its Start menu shortcut and named in the task bar, silent uninstall; then
# installs through its pages, with the desktop shortcut and the game's start
# on the last page chosen and declined.
# Builds nothing: expects `cmake --workflow --preset windows-installer`
# (the installer, the .exe and shell_probe.exe in build/windows). Needs the
# `windows` and `packaging` extras of tools/install-deps.sh. Screenshots and
# logs go to build/windows/installer-e2e/.
#   tests/windows/run_installer_tests.sh [path/to/krampliki-VERSION-win64.exe]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/windows"
if [ $# -gt 0 ]; then
  installer="$1"
else
  installers=("$build"/krampliki-*-win64.exe)
  installer="${installers[0]}"
fi
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
exec python3 -B -m tests.windows.installer_test --installer "$installer" --exe "$build/krampliki.exe" \
  --probe "$build/shell_probe.exe" --source "$root" --out "$build/installer-e2e"
