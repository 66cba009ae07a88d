#!/usr/bin/env bash
# The real program's start-up against the floor, measured side by side in one
# run (the machines are noisy; only ratios from one run mean much), and where
# the program's start-up time goes.
#
#   tools/bench/startup_vs_floor.sh [--skip-without-kit] [--before <program>] [runs]   (default 5)
#
# 1. For 1366x768, 1920x1080 and 3840x2160: the start-up kit's startup-bench
#    (../shared/bench, or KRAMPLIKI_BENCH_KIT) measures the bare Xlib floor
#    (xfloor.c: one override-redirect window, one full-screen image) and then
#    the game, each from exec to the first settled full-screen picture on a
#    fresh Xvfb, with the resident memory after it. Medians of `runs`.
#    With --before, another build of the program (the one before a change)
#    is measured as well, in the same run, between the floor and the game,
#    and its steps (2.) beside the game's, the two started in turn.
# 2. The steps of the game's start-up at 1920x1080: bench/first_present_probe,
#    preloaded, notes when each ended (see its header), wall and processor
#    time; medians of `runs`, each step's share from the one before.
# Expects the Release program and probe in build/bench (run_benchmarks.sh
# builds them) and what tools/install-deps.sh installs.
set -euo pipefail
cd "$(dirname "$0")/../.."

skip_without_kit=false
if [ "${1:-}" = --skip-without-kit ]; then
    skip_without_kit=true
    shift
fi
before=""
if [ "${1:-}" = --before ]; then
    before=$(realpath "$2")
    shift 2
fi
runs=${1:-5}
kit=${KRAMPLIKI_BENCH_KIT:-../shared/bench}
build=build/bench
if [ ! -x "$kit/startup-bench" ]; then
    echo "no start-up kit at $kit (set KRAMPLIKI_BENCH_KIT)" >&2
    $skip_without_kit && echo "(the start-up against the floor is left out)" && exit 0
    exit 1
fi
gcc -O2 "$kit/xfloor.c" -o "$build/xfloor" -lX11

source tools/bench/xvfb_session.sh
export TEMP="$work"

# Prints "<median t_frame ms> <median rss MB>" for one program at one size.
settle() {  # <size> <program>
    "$kit/startup-bench" --runs "$runs" --interval 10 --size "$1" --idle 1 --rss-delay 1 \
        --env SDL_AUDIODRIVER=dummy --env TEMP="$work" -- "$2" 2>/dev/null |
        awk '/^median/ { for (i = 2; i <= NF; ++i) { split($i, kv, "="); m[kv[1]] = kv[2] } print m["t_frame"], m["rss_mb"] }'
}

echo "== Start-up against the floor (startup-bench, $runs runs each, medians; load average $(cut -d' ' -f1-3 /proc/loadavg))"
if [ -n "$before" ]; then
    echo "| screen | floor (ms) | before (ms) | game (ms) | before / floor | game / floor | before resident (MB) | game resident (MB) |"
    echo "|---|---|---|---|---|---|---|---|"
else
    echo "| screen | floor (ms) | game (ms) | game / floor | game resident (MB) |"
    echo "|---|---|---|---|---|"
fi
for size in 1366x768 1920x1080 3840x2160; do
    read -r floor_ms _ <<<"$(settle "$size" "$build/xfloor")"
    if [ -n "$before" ]; then
        read -r before_ms before_mb <<<"$(settle "$size" "$before")"
    fi
    read -r game_ms game_mb <<<"$(settle "$size" "$build/krampliki")"
    if [ -n "$before" ]; then
        awk -v size="$size" -v f="$floor_ms" -v b="$before_ms" -v g="$game_ms" -v bmb="$before_mb" -v mb="$game_mb" \
            'BEGIN { printf "| %s | %s | %s | %s | %.2f | %.2f | %s | %s |\n", size, f, b, g, b / f, g / f, bmb, mb }'
    else
        awk -v size="$size" -v f="$floor_ms" -v g="$game_ms" -v mb="$game_mb" \
            'BEGIN { printf "| %s | %s | %s | %.2f | %s |\n", size, f, g, g / f, mb }'
    fi
done

# --- the steps of the start-up ------------------------------------------------
start_xvfb 1920x1080
export SDL_AUDIODRIVER=dummy
probe=$(realpath "$build/bench/libfirst_present_probe.so")
# Notes each step of one start of <program> in $work/steps-<label>.
probe_steps() {  # <label> <program> <run>
    launch_probed "$2"
    quit_program
    # "<run> <step> <wall ms of the step> <processor ms of the step>"
    awk -v run="$3" -v t0="$(cat "$work/t0")" '
        { wall = ($2 - t0) / 1000; cpu = $3 / 1000
          printf "%s %s %.1f %.1f\n", run, $1, wall - last_wall, cpu - last_cpu
          last_wall = wall; last_cpu = cpu }' "$work/phases" >>"$work/steps-$1"
}
for run in $(seq "$runs"); do
    if [ -n "$before" ]; then
        probe_steps before "$before" "$run"
    fi
    probe_steps game "$build/krampliki" "$run"
done

# "<wall> | <processor>" of <step>, medians, from $work/steps-<label>.
step_medians() {  # <label> <step>
    local wall cpu
    wall=$(awk -v step="$2" '$2 == step { print $3 }' "$work/steps-$1" | median)
    cpu=$(awk -v step="$2" '$2 == step { print $4 }' "$work/steps-$1" | median)
    echo "$wall | $cpu"
}
echo
echo "== Where the start-up goes at 1920x1080 (first_present_probe, $runs runs, medians)"
if [ -n "$before" ]; then
    echo "| step, ending when | before: wall (ms) | before: processor (ms) | wall (ms) | processor (ms) |"
    echo "|---|---|---|---|---|"
else
    echo "| step, ending when | wall (ms) | processor (ms) |"
    echo "|---|---|---|"
fi
for step in loaded video window shown composing composed presented; do
    if [ -n "$before" ]; then
        echo "| $step | $(step_medians before "$step") | $(step_medians game "$step") |"
    else
        echo "| $step | $(step_medians game "$step") |"
    fi
done
