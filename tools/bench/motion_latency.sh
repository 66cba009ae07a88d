#!/usr/bin/env bash
# How soon a carried bug is drawn under the pointer after a motion, against
# the bare Xlib follower, in one run on one X server at 1920x1080.
#
#   tools/bench/motion_latency.sh [--skip-without-kit] [moves] [program ...]
#       (default 300 moves, build/bench/krampliki)
#
# The start-up kit's motionlat (../shared/bench, or KRAMPLIKI_BENCH_KIT) sends
# XTest pointer motions at 60 a second, far apart, and times each one until
# the first screen change (DAMAGE on the root window) that covers the new
# pointer place. It measures first the kit's xfollow (a bare Xlib window that
# moves a 150x150 square to the pointer at every motion), then each program
# with bug 1 pressed at its home and carried. Prints the median, 10th and 90th
# percentiles, in milliseconds.
set -euo pipefail
cd "$(dirname "$0")/../.."

skip_without_kit=false
if [ "${1:-}" = --skip-without-kit ]; then
    skip_without_kit=true
    shift
fi
moves=${1:-300}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/bench/krampliki)
kit=${KRAMPLIKI_BENCH_KIT:-../shared/bench}
build=build/bench
if [ ! -f "$kit/motionlat.c" ]; then
    echo "no start-up kit at $kit (set KRAMPLIKI_BENCH_KIT)" >&2
    $skip_without_kit && echo "(the motion latency is left out)" && exit 0
    exit 1
fi
libs=/usr/lib/x86_64-linux-gnu
gcc -O2 "$kit/motionlat.c" -o "$build/motionlat" -lX11 "$libs/libXtst.so.6" "$libs/libXdamage.so.1" -lm
gcc -O2 "$kit/xfollow.c" -o "$build/xfollow" -lX11

source tools/bench/xvfb_session.sh
export SDL_AUDIODRIVER=dummy TEMP="$work"

# Bug 1 at home at 1920x1080 (tests/support/worked_places.toml): its centre.
home_x=$((1758 + 75))
home_y=76
# The motions go round the middle of the screen, over the meadow and the flower.
circle="960 540 400"

# "<program>: moves=... seen=... latency_ms median=... p10=... p90=..."
measure() {  # <name> <press 1/0> <press x> <press y> <command...>
    local name=$1 press=$2 x=$3 y=$4
    shift 4
    "$@" &
    program_pid=$!
    sleep 3  # shown, and the start-up timer has read the places
    # shellcheck disable=SC2086
    echo "$name: $("$build/motionlat" "$x" "$y" $circle "$moves" "$press")"
    # The drop is handled before the program is told to end: a terminating
    # signal that comes while the game is busy is not seen until its next
    # input (the loop's sleep misses it).
    sleep 1
    quit_program
}

start_xvfb 1920x1080
echo "== A motion until the screen shows it at 1920x1080 ($moves motions at 60 a second; load average $(cut -d' ' -f1-3 /proc/loadavg))"
measure "bare Xlib follower" 0 "$home_x" "$home_y" "$build/xfollow"
for program in "${programs[@]}"; do
    measure "$program, bug 1 carried" 1 "$home_x" "$home_y" "$program"
done
