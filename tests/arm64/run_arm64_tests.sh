#!/usr/bin/env bash
# The Linux program built for 64-bit ARM, run here under qemu's user mode on
# a virtual X screen by the end-to-end cases that hold it against this
# machine's build: the scene, the dialog and a new round pixel for pixel
# against what the headless back-end composes (the x86-64 headless_frame,
# so the two architectures' compositors must agree to the pixel), whole
# rounds with the dialog answered by a click and by Enter, Alt+F4 ending it
# with 0, and the bug sound recorded through a PulseAudio server of its own.
# Builds nothing: expects `cmake --build --preset linux-arm64` and the
# tools of `cmake --build --preset linux`. Needs the arm64 and desktops
# extras of tools/install-deps.sh. Screenshots and logs go to
# build/linux-arm64/e2e/.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
program="$root/build/linux-arm64/krampliki"
tools="$root/build/linux/tests/e2e"

cases=(
  "scene_test.py scene_1366x768"
  "scene_test.py scene_1920x1080"
  "round_test.py play_again_then_finish"
  "round_test.py dialog_enter_plays_again"
  "sound_test.py sound_through_a_sound_server"
)
failed=0
for entry in "${cases[@]}"; do
  read -r script case <<<"$entry"
  /usr/bin/python3 -B "$root/tests/e2e/$script" "$case" \
    --program "$program" --launcher qemu-aarch64-static \
    --assets "$root/assets" \
    --headless-frame "$tools/headless_frame" --grab-probe "$tools/pointer_grab_probe" \
    --out "$root/build/linux-arm64/e2e" || failed=1
done
exit "$failed"
