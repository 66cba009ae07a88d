#!/usr/bin/env bash
# The processor time of a bug carried for 10 s on a 3840x2160 screen: the
# real program under Xvfb, the pointer pressed on bug 1 at home and moved in
# a circle at 60 steps a second by one xdotool, the program's utime + stime
# (all threads, /proc/<pid>/stat) over those 10 s. Medians of `runs`.
#
#   tools/bench/carry_cpu.sh [program] [runs]   (default build/bench/krampliki, 5)
set -euo pipefail
cd "$(dirname "$0")/../.."

program=${1:-build/bench/krampliki}
runs=${2:-5}
source tools/bench/xvfb_session.sh
export SDL_AUDIODRIVER=dummy TEMP="$work"

# Bug 1 at home at 3840x2160: anchored to the top right corner, so its
# place at 1920x1080 in the worked places moved right by 1920.
home_x=$((1758 + 1920 + 75))
home_y=76
steps=600
moves="mousemove $home_x $home_y mousedown 1"
for i in $(seq "$steps"); do
    moves+=" mousemove $(awk -v i="$i" -v x="$home_x" 'BEGIN { printf "%d %d", x - 600 + 500 * cos(i / 30), 900 + 500 * sin(i / 30) }') sleep 0.0167"
done
moves+=" mouseup 1"

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

start_xvfb 3840x2160
for run in $(seq "$runs"); do
    "$program" &
    program_pid=$!
    sleep 3  # started, and the start-up timer has run
    before=$(cpu_ticks "$program_pid")
    started=$EPOCHREALTIME
    # shellcheck disable=SC2086
    xdotool $moves
    after=$(cpu_ticks "$program_pid")
    awk -v t="$(getconf CLK_TCK)" -v b="$before" -v a="$after" -v s="$started" -v e="$EPOCHREALTIME" \
        'BEGIN { printf "%.0f %.2f\n", (a - b) * 1000 / t, e - s }' >>"$work/carry"
    quit_program
done
echo "== A bug carried on 3840x2160 for $steps steps ($runs runs; processor ms of the program, wall s of the carry)"
echo "median processor: $(cut -d' ' -f1 "$work/carry" | median) ms, median wall: $(cut -d' ' -f2 "$work/carry" | median) s"
