#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux program's
# unit, behaviour, asset and end-to-end tests, the end-to-end ones also on
# real desktops (window managers, a panel, a sound server), the Windows
# program under Wine, the packages, and the Linux program and its
# package built for 64-bit ARM and run under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh desktops
# Every C and C++ source laid out as .clang-format says.
tools/check-format.sh
# Every Python file free of unused and undefined names (pyflakes).
tools/check-python.sh
cmake --preset linux
cmake --build --preset linux
ctest --preset linux

# The same suite built with AddressSanitizer and UBSan: any memory error,
# undefined behaviour or leak fails its test.
cmake --preset asan
cmake --build --preset asan
ctest --preset asan

# The Windows program: cross-built with mingw-w64, then checked as a file and
# run under Wine on a virtual screen.
tools/install-deps.sh windows
cmake --preset windows
cmake --build --preset windows
tests/windows/run_windows_tests.sh

# The packages. The Debian package is installed, started and removed again
# on this machine; the RPM is installed into a scratch root and started from
# there; the Windows installer and the Windows Installer package each
# install, start and remove the game in a fresh Wine prefix.
tools/install-deps.sh packaging
cmake --workflow --preset deb
tests/deb/run_deb_tests.sh
cmake --workflow --preset rpm
tests/rpm/run_rpm_tests.sh
cmake --workflow --preset windows-installer
tests/windows/run_installer_tests.sh
cmake --workflow --preset windows-msi
tests/windows/run_msi_tests.sh

# The Linux program, its tests and its package for 64-bit ARM: cross-built,
# the tests run here under qemu's user mode (all but the seeded soak, which
# takes minutes under emulation), the program held pixel for pixel against
# this machine's headless back-end, and the package checked unpacked.
tools/install-deps.sh arm64
cmake --preset linux-arm64
cmake --build --preset linux-arm64
ctest --preset linux-arm64
tests/arm64/run_arm64_tests.sh
cmake --workflow --preset deb-arm64
tests/arm64/run_deb_arm64_tests.sh
