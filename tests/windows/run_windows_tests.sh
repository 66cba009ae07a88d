#!/usr/bin/env bash
# End-to-end checks of the Windows build, the CTest cases labelled windows
# (tests/windows/CMakeLists.txt): the .exe file itself, then the game under
# Wine on a 1366 x 768 virtual screen, in a fresh Wine prefix, with the
# back-end's own table tests (the contract suite among them) and a finger's
# input made by touch_probe.
# Builds nothing: expects the windows preset built (cmake --preset windows &&
# cmake --build --preset windows). Needs the `windows` extra of
# tools/install-deps.sh. Screenshots and logs go to build/windows/e2e/.
# Options go to ctest, e.g. -R windows_round for one case (and the prefix's
# set-up and removal, which CTest adds).
#   tests/windows/run_windows_tests.sh [ctest options]
set -euo pipefail
cd "$(dirname "$0")/../.."
exec ctest --preset windows -L windows "$@"
