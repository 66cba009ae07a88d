#!/usr/bin/env bash
# The Linux program built for 64-bit ARM, run here under qemu's user mode on
# a virtual X screen by the end-to-end cases labelled arm64 (see
# tests/e2e/CMakeLists.txt), with this machine's tools: the scene, the
# dialog and a new round are held pixel for pixel against what the x86-64
# headless back-end composes, so the two architectures' compositors must
# agree to the pixel; and a whole round by finger at 800 x 480, the
# Raspberry Pi's display, on Xorg with a touch screen.
# Builds nothing: expects `cmake --build --preset linux-arm64` and
# `cmake --build --preset linux`. Needs the arm64 and desktops extras of
# tools/install-deps.sh. Screenshots and logs go to build/linux-arm64/e2e/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
exec /usr/bin/python3 -B "$root/tests/e2e/run_cases_with.py" --build-dir "$root/build/linux" --label arm64 \
  --program "$root/build/linux-arm64/krampliki" --launcher qemu-aarch64-static --out "$root/build/linux-arm64/e2e"
