#!/usr/bin/env bash
# End-to-end checks of the Windows build: the .exe file itself, then the game
# under Wine on a 1366 x 768 virtual screen, in a fresh Wine prefix, with
# the back-end's own table tests (the contract suite among them) and a
# finger's input made by touch_probe.
# Builds nothing: expects build/windows/krampliki.exe, and touch_probe.exe
# and win32_backend_tests.exe beside it (cmake --preset windows && cmake
# --build --preset windows). Needs the `windows` extra of
# tools/install-deps.sh. Screenshots and logs go to build/windows/e2e/.
#   tests/windows/run_windows_tests.sh [path/to/krampliki.exe]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exe="${1:-$root/build/windows/krampliki.exe}"
build="$(dirname "$exe")"
# The checks are modules of the repository's packages (tests/...).
export PYTHONPATH="$root"
exec python3 -B -m tests.windows.windows_tests --exe "$exe" --touch-probe "$build/touch_probe.exe" \
  --backend-tests "$build/win32_backend_tests.exe" --source "$root" --out "$root/build/windows/e2e"
