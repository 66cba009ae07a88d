#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux program's
# unit, behaviour, asset and end-to-end tests, the end-to-end ones also on
# real desktops (window managers, a panel, a sound server) and as ordinary
# accounts, the Windows program under Wine, the packages, and the Linux
# program and its package built for 64-bit ARM and run under qemu.
# Each leg prints how long it took; the run ends with the table of them.
set -euo pipefail
cd "$(dirname "$0")/.."

timings="$(mktemp)"
trap 'rm -f "$timings"' EXIT
# leg NAME COMMAND...: runs the command, and notes its time under NAME.
leg() {
  local name="$1" started=$SECONDS
  shift
  echo "=== $name"
  "$@"
  printf '%-28s %4d s\n' "$name" $((SECONDS - started)) | tee -a "$timings"
}

leg "dependencies" tools/install-deps.sh desktops windows packaging arm64
# Every C and C++ source laid out as .clang-format says.
leg "layout" tools/check-format.sh
# Every Python file free of unused and undefined names (pyflakes).
leg "python" tools/check-python.sh

leg "linux build" bash -c 'cmake --preset linux && cmake --build --preset linux'
leg "linux tests" ctest --preset linux
leg "debian 13 build and tests" tests/releases/run_debian13_build.sh

# The same suite built with AddressSanitizer and UBSan: any memory error,
# undefined behaviour or leak fails its test.
leg "asan build" bash -c 'cmake --preset asan && cmake --build --preset asan'
leg "asan tests" ctest --preset asan

# The suites that run threads of their own (label threads) with
# ThreadSanitizer: a data race fails its test.
leg "tsan" bash -c 'cmake --preset tsan && cmake --build --preset tsan && ctest --preset tsan'

# The Windows program: cross-built with mingw-w64, then checked as a file and
# run under Wine on a virtual screen.
leg "windows build" bash -c 'cmake --preset windows && cmake --build --preset windows'
leg "windows tests" tests/windows/run_windows_tests.sh

# The packages. The Debian package is installed, started and removed again
# on this machine; the RPM is installed into a scratch root and started from
# there; the Windows installer and the Windows Installer package each
# install, start and remove the game in a fresh Wine prefix.
leg "deb" bash -c 'cmake --workflow --preset deb && tests/deb/run_deb_tests.sh'
leg "rpm" bash -c 'cmake --workflow --preset rpm && tests/rpm/run_rpm_tests.sh'
leg "windows installer" bash -c 'cmake --workflow --preset windows-installer && tests/windows/run_installer_tests.sh'
leg "windows msi" bash -c 'cmake --workflow --preset windows-msi && tests/windows/run_msi_tests.sh'

# The Linux program, its tests and its package for 64-bit ARM: cross-built,
# the tests run here under qemu's user mode (all but the seeded soak, which
# takes minutes under emulation), the program held pixel for pixel against
# this machine's headless back-end, and the package checked unpacked.
leg "arm64 build" bash -c 'cmake --preset linux-arm64 && cmake --build --preset linux-arm64'
leg "arm64 tests" bash -c 'ctest --preset linux-arm64 && tests/arm64/run_arm64_tests.sh'
leg "arm64 deb" bash -c 'cmake --workflow --preset deb-arm64 && tests/arm64/run_deb_arm64_tests.sh'

echo "=== times"
cat "$timings"
