#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the Linux program's
# unit, behaviour, asset and end-to-end tests, the end-to-end ones also on
# real desktops (window managers, a panel, the sound servers) and as
# ordinary accounts, the suite with AddressSanitizer and with
# ThreadSanitizer, the build and fast suite on Debian 13, the Windows
# program under Wine, the packages (the Debian package also installed on
# Debian 12, 13 and testing), and the Linux program and its package built
# for 64-bit ARM and run under qemu.
#
# Two lanes run side by side. The first holds this machine's end-to-end
# cases, one at a time, at normal priority: they watch a real screen and
# clock. The second holds the cross builds, the other systems' builds and
# the programs run under Wine and qemu, at a lower priority, so that its
# compiling takes only what the first leaves. Each leg prints how long it
# took; the run ends with both lanes' tables of times.
set -euo pipefail
cd "$(dirname "$0")/.."

work="$(mktemp -d)"
second_lane=""
finish() {
  if [ -n "$second_lane" ] && kill -0 "$second_lane" 2>/dev/null; then
    kill -- "-$second_lane" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

# leg LANE NAME COMMAND...: runs the command, and notes its time under NAME.
leg() {
  local lane="$1" name="$2" started=$SECONDS
  shift 2
  echo "=== $name"
  "$@"
  printf '%-28s %4d s\n' "$name" $((SECONDS - started)) >> "$work/$lane.times"
  echo "=== $name: $((SECONDS - started)) s"
}

leg first "dependencies" tools/install-deps.sh desktops windows packaging arm64
# Every C and C++ source laid out as .clang-format says.
leg first "layout" tools/check-format.sh
# Every Python file free of unused and undefined names (pyflakes).
leg first "python" tools/check-python.sh

second_lane_legs() {
  # The suites that run threads of their own (label threads) with
  # ThreadSanitizer: a data race fails its test.
  leg second "tsan" bash -c 'cmake --preset tsan && cmake --build --preset tsan && ctest --preset tsan'
  # The README's build and the fast suite in a fresh Debian 13 root.
  leg second "debian 13 build and tests" tests/releases/run_debian13_build.sh
  # The Windows program: cross-built with mingw-w64, then checked as a
  # file and run under Wine on a virtual screen; its installer and its
  # Windows Installer package each install, start and remove the game in
  # a fresh Wine prefix.
  leg second "windows build" bash -c 'cmake --preset windows && cmake --build --preset windows'
  leg second "windows tests" tests/windows/run_windows_tests.sh
  leg second "windows installer" bash -c 'cmake --workflow --preset windows-installer && tests/windows/run_installer_tests.sh'
  leg second "windows msi" bash -c 'cmake --workflow --preset windows-msi && tests/windows/run_msi_tests.sh'
  # The RPM, installed into a scratch root and started from there.
  leg second "rpm" bash -c 'cmake --workflow --preset rpm && tests/rpm/run_rpm_tests.sh'
  # The Linux program, its tests and its package for 64-bit ARM:
  # cross-built, the tests run here under qemu's user mode (all but the
  # seeded soak, which takes minutes under emulation, and the sound case
  # that counts on SDL's audio thread pulling at its buffer's pace, which
  # an emulated thread on a busy machine does not keep), the program held
  # pixel for pixel against this machine's headless back-end, and the
  # package checked unpacked.
  leg second "arm64 build" bash -c 'cmake --preset linux-arm64 && cmake --build --preset linux-arm64'
  leg second "arm64 tests" bash -c 'ctest --preset linux-arm64 && tests/arm64/run_arm64_tests.sh'
  leg second "arm64 deb" bash -c 'cmake --workflow --preset deb-arm64 && tests/arm64/run_deb_arm64_tests.sh'
}
# run_lane FUNCTION: the lane's legs in a shell of their own, which stops
# at the first leg that fails.
run_lane() {
  bash -c "$(declare -f leg "$1"); work='$work'; set -euo pipefail; $1"
}
# In its own process group, so that it can be ended whole.
set -m
( if nice -n 10 bash -c "$(declare -f leg run_lane second_lane_legs); work='$work'; run_lane second_lane_legs" \
      > "$work/second.log" 2>&1; then echo 0; else echo $?; fi > "$work/second.status" ) &
second_lane=$!
set +m

first_lane_legs() {
  leg first "linux build" bash -c 'cmake --preset linux && cmake --build --preset linux'
  leg first "linux tests" ctest --preset linux
  # The same suite built with AddressSanitizer and UBSan: any memory
  # error, undefined behaviour or leak fails its test.
  leg first "asan build" bash -c 'cmake --preset asan && cmake --build --preset asan'
  leg first "asan tests" ctest --preset asan
  # The Debian package: installed, started and removed again on this
  # machine, its program on the desktops and as ordinary accounts.
  leg first "deb" bash -c 'cmake --workflow --preset deb && tests/deb/run_deb_tests.sh'
  # The same package installed by apt into fresh roots of Debian 12, 13 and
  # testing (sdl2-compat over SDL 3), the desktop cases run against each.
  leg first "deb on debian 12, 13, testing" tests/releases/run_installed_package_tests.sh
}
if run_lane first_lane_legs; then first_status=0; else first_status=$?; fi

wait "$second_lane" || true
second_lane=""
second_status="$(cat "$work/second.status" 2>/dev/null || echo 1)"
echo "=== the second lane's output"
cat "$work/second.log"

echo "=== times, first lane"
cat "$work/first.times"
echo "=== times, second lane"
cat "$work/second.times" 2>/dev/null || true
if [ "$first_status" -ne 0 ] || [ "$second_status" -ne 0 ]; then
  echo "FAILED: first lane $first_status, second lane $second_status" >&2
  exit 1
fi
