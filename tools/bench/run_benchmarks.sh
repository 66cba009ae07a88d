#!/usr/bin/env bash
# Measures the program against its budgets and prints the figures.
#
#   tools/bench/run_benchmarks.sh [repetitions]     (default 9)
#
# 1. Builds the benchmarks and the program in Release, in a build folder of
#    its own (build/bench), and runs the Google Benchmark programs with
#    repetitions, keeping the aggregates (the medians are the figures).
# 2. Runs the real Linux program under Xvfb at 1366x768, 1920x1080 and
#    3840x2160, `repetitions` times each:
#    - first frame: bash notes EPOCHREALTIME, then execs the program with
#      bench/first_present_probe preloaded. The probe wraps Xlib's
#      XPutImage, waits after the first whole-window one until the X server
#      has the pixels (XSync), and writes that time, the processor time used
#      so far and the area presented. The
#      run counts only when that area is the whole screen. Nothing in the
#      program is changed for this, and no screenshots are polled (grabbing
#      the screen would itself take longer than the start-up).
#    - peak resident memory: VmHWM from /proc/<pid>/status, read after the
#      idle period, so it covers start-up and the first timer.
#    - idle: in the first run at each size, 2 s after the first frame (the
#      start-up timer has run by then), the process's processor time
#      (utime + stime of /proc/<pid>/stat, all threads) and its wake-ups
#      (voluntary + involuntary context switches summed over
#      /proc/<pid>/task/*/status) over 10 s with nothing moving.
#    - idle after a sound: at 1920x1080 the pointer is put on a bug (it plays
#      its sound) and taken off again; once the audio device has closed
#      (2 s after the sound), the same 10 s idle measurement. Where the
#      machine has no sound device SDL's dummy driver stands in, whose thread
#      wakes like a real one.
# 3. Times the way out of the real program, and of the Windows program under
#    Wine when it has been built: how is written at the top of
#    tools/bench/way_out.sh.
# 4. Times a second start of the real program while it runs, which brings
#    the running game forward and ends: tools/bench/second_start.sh.
# 5. Measures the start-up against the bare Xlib floor at the three sizes in
#    one run, and where the start-up goes: tools/bench/startup_vs_floor.sh;
#    left out, with a note, where the start-up kit is not at hand.
# 6. Measures the processor time of a bug carried for 10 s at 3840x2160:
#    tools/bench/carry_cpu.sh.
# 7. Times a motion of the carrying pointer until the screen shows the bug
#    under it, against the bare Xlib follower: tools/bench/motion_latency.sh;
#    left out, with a note, where the start-up kit is not at hand.
# 8. Measures what each design of the Linux back-end could reach at best
#    (today's SDL, an SDL with its libraries loaded on demand, a direct Xlib
#    back-end): tools/bench/design_limits.sh.
# Needs what tools/install-deps.sh installs (Xvfb, xdotool, x11-utils), and
# for the Windows program its `windows` extra.
set -euo pipefail
cd "$(dirname "$0")/../.."

repetitions=${1:-9}
build=build/bench
idle_seconds=10

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target krampliki first_present_probe way_out_probe startup_bench follow_tick_bench \
    graphics_bench image_decoder_benchmark

echo "== Benchmarks (Release, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg))"
for program in startup_bench follow_tick_bench graphics_bench; do
    "$build/bench/$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true
done
"$build/tests/platform/image_decoder_benchmark" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true

source tools/bench/xvfb_session.sh

probe=$(realpath "$build/bench/libfirst_present_probe.so")
program=$(realpath "$build/krampliki")
export TEMP="$work"
if [ ! -d /dev/snd ] && [ -z "${SDL_AUDIODRIVER:-}" ]; then
    export SDL_AUDIODRIVER=dummy
fi

# Starts the program; sets program_pid and, once the first frame is out,
# first_ms, cpu_ms and whole (1 when the whole screen was presented).
launch() {
    launch_probed "$program"
    local t0 when cpu area w h
    t0=$(cat "$work/t0")
    read -r when cpu area w h <"$work/present"
    first_ms=$(( (when - t0) / 1000 ))
    cpu_ms=$(( cpu / 1000 ))
    whole=$(( area == w * h && w == screen_w && h == screen_h ))
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
switches() { cat /proc/"$program_pid"/task/*/status | awk '/ctxt_switches/ {n += $2} END {print n}'; }
hwm_mb() { awk '/VmHWM/ {printf "%.1f\n", $2 / 1024}' "/proc/$program_pid/status"; }

# Prints "<processor ms> <wake-ups>" over the idle period.
idle_cost() {
    local ticks switches_before
    ticks=$(cpu_ticks)
    switches_before=$(switches)
    sleep "$idle_seconds"
    echo "$(( ($(cpu_ticks) - ticks) * 1000 / $(getconf CLK_TCK) )) $(( $(switches) - switches_before ))"
}


echo
echo "== The Linux program under Xvfb ($repetitions runs per size, medians; idle over ${idle_seconds} s)"
printf '| screen | first frame (ms) | processor time to it (ms) | peak RSS (MB) | idle CPU (ms) | idle wake-ups | idle CPU after a sound (ms) | wake-ups after a sound |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for size in 1366x768 1920x1080 3840x2160; do
    screen_w=${size%x*}
    screen_h=${size#*x}
    start_xvfb "$size"
    rm -f "$work/first" "$work/cpu" "$work/hwm"
    idle=("-" "-")
    after_sound=("-" "-")
    for run in $(seq "$repetitions"); do
        launch
        if [ "$whole" != 1 ]; then
            echo "the first present at $size did not cover the whole screen" >&2
            exit 1
        fi
        echo "$first_ms" >>"$work/first"
        echo "$cpu_ms" >>"$work/cpu"
        if [ "$run" = 1 ]; then
            sleep 2
            read -r -a idle <<<"$(idle_cost)"
            if [ "$size" = 1920x1080 ]; then
                # Bug 1 sits in the top right corner, 150 pixels wide.
                xdotool mousemove $(( screen_w - 87 )) 60
                sleep 0.3
                xdotool mousemove 10 "$(( screen_h / 2 ))"
                # The sound lasts 0.85 s and the audio device closes 2 s
                # after it; its thread then ends, and a thread that ends
                # mid-measurement would take its counts with it.
                sleep 3.5
                read -r -a after_sound <<<"$(idle_cost)"
            fi
        else
            sleep 1.5
        fi
        hwm_mb >>"$work/hwm"
        quit_program
    done
    stop_xvfb
    printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' "$size" "$(median <"$work/first")" "$(median <"$work/cpu")" \
        "$(median <"$work/hwm")" "${idle[0]}" "${idle[1]}" "${after_sound[0]}" "${after_sound[1]}"
done

source tools/bench/way_out.sh
measure_way_out

source tools/bench/second_start.sh
measure_second_start

echo
tools/bench/startup_vs_floor.sh --skip-without-kit 5

echo
tools/bench/carry_cpu.sh "$build/krampliki" 5

echo
tools/bench/motion_latency.sh --skip-without-kit 300

if [ -x ../shared/bench/startup-bench ] || [ -n "${KRAMPLIKI_BENCH_KIT:-}" ]; then
    echo
    tools/bench/design_limits.sh 5
fi
