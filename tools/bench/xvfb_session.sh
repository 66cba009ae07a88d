# Sourced by the benchmark scripts: a scratch folder, a private Xvfb, and
# everything both left behind when the script ends, however it ends.
#   start_xvfb <width>x<height>   starts it and points DISPLAY at it
#   stop_xvfb
#   launch_probed <program>        starts it with the first-present probe
#   quit_program                   ends it
#   median                         of the numbers on standard input
work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb() {  # <width>x<height>
    exec 3>"$work/display"
    # -noreset: an X server resets itself when its last client leaves (here
    # the xdpyinfo below), and a program connecting during the reset waits
    # some 25 ms for it, which a desktop's server, never without clients,
    # does not make anyone wait.
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(cat "$work/display")"
    xdpyinfo >/dev/null
}

stop_xvfb() {
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
    rm -f "$work/display"
}

# Starts <program> with bench/first_present_probe preloaded ($probe) and
# returns once its first frame is out (or after 10 s); sets program_pid. The
# probe's notes are then in $work/present and $work/phases, and the time of
# the exec, in microseconds, in $work/t0.
launch_probed() {  # <program>
    rm -f "$work/present" "$work/phases" "$work/t0"
    (
        echo "$EPOCHREALTIME" | tr -d . >"$work/t0"
        export LD_PRELOAD="$probe" FIRST_PRESENT_PROBE_LOG="$work/present" STARTUP_PHASES_LOG="$work/phases"
        exec "$1"
    ) &
    program_pid=$!
    for _ in $(seq 1000); do
        [ -s "$work/present" ] && break
        sleep 0.01
    done
}

quit_program() {
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null || true
    program_pid=
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
