# A second start of the real program while it runs: sourced by
# tools/bench/run_benchmarks.sh, which provides start_xvfb, stop_xvfb,
# launch_probed, quit_program, median, $build, $work, $repetitions and the
# program's environment.
#
# The game is started on a 1366x768 Xvfb and left to show its first frame;
# then the same program is started again `repetitions` times, each timed
# from the exec until the process has ended (it asks the running game
# forward through its socket and ends before loading anything). Each must
# end with exit code 0 while the first game runs on. For scale, the same
# measurement of /bin/true: what starting any process costs here.

time_runs() {  # <label> <command...>: prints the median and range of the exec-to-exit time, ms
    local label=$1 times=() start end i
    shift
    for i in $(seq "$repetitions"); do
        start=$EPOCHREALTIME
        "$@" || { echo "$label: run $i ended with exit code $?" >&2; return 1; }
        end=$EPOCHREALTIME
        times+=("$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.2f", (e - s) * 1000}')")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v label="$label" -v m="$(printf '%s\n' "${times[@]}" | median)" \
        '{v[NR] = $1} END {printf "%-40s median %6.2f ms  (%.2f to %.2f, %d runs)\n", label, m, v[1], v[NR], NR}'
}

measure_second_start() {
    echo "== A second start while the game runs (1366x768, Xvfb, no window manager)"
    start_xvfb 1366x768
    launch_probed "$program"
    [ -s "$work/present" ] || { echo "the game showed no first frame" >&2; return 1; }
    time_runs "second start of krampliki" "$program"
    kill -0 "$program_pid" || { echo "the running game ended at a second start" >&2; return 1; }
    time_runs "/bin/true, for scale" /bin/true
    quit_program
    stop_xvfb
}
