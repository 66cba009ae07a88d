# The way out of the real program, on Linux and under Wine: sourced by
# tools/bench/run_benchmarks.sh, which provides start_xvfb, stop_xvfb,
# median, $build, $work, $repetitions and the program's environment.
#
# For each way a child ends the game (letting go of the mouse button on the
# exit picture, on "Закончить" after a whole round, and Alt+F4), the program
# is started on a 1366x768 Xvfb, without a window manager and then with
# openbox (when installed: tools/install-deps.sh desktops), left to run its
# start-up timer, brought to the last step by xdotool, and then
# bench/way_out_probe makes that last step (the button's release, or the
# press of Alt+F4) and times, from the moment the step has reached the X
# server, until the main window is gone from the screen and until the
# process has ended. It also counts how often the window changed its size
# or place before it went, which a child would see as a jump.
# The Windows program is measured the same way when build/windows holds it
# (cmake --preset windows && cmake --build --preset windows) and Wine is
# installed, in a fresh prefix at 96 pixels per inch.

way_out_probe=$(realpath "$build/bench/way_out_probe")

# The screen the way out is measured on.
way_out_screen=1366x768

# Places on that screen, from the worked places the game tests check
# (tests/support/worked_places.toml), one line each: "bug <bug> <x> <y> <x>
# <y>", where the bug is picked up at home and where it is let go to land on
# its slot (its marker's corner and half a bug); "exit_picture <x> <y>"; and
# "finish_<system> <x> <y>", the middle of "Закончить" in the centred dialog
# at 120 pixels per inch (Linux under Xvfb reports no density) and at 96
# (Wine).
way_out_places() {
    /usr/bin/python3 - tests/support/worked_places.toml "$way_out_screen" <<'EOF'
import sys
import tomllib

with open(sys.argv[1], "rb") as file:
    worked = tomllib.load(file)
screen = sys.argv[2]
index = [f"{width}x{height}" for width, height in worked["sizes"]].index(screen)
places = {control: at[index] for control, at in worked["places"].items()}
presses = worked["presses"][screen]
for bug in range(1, 1 + sum(control.startswith("ImageBug") for control in places)):
    _, _, width, height = places[f"ImageBug{bug}"]
    marker_x, marker_y, _, _ = places[f"ImageSvet{bug}"]
    print("bug", bug, *presses[f"ImageBug{bug}"], marker_x + width // 2, marker_y + height // 2)
print("exit_picture", *presses["Image1"])
for system, dpi in (("linux", "120"), ("wine", "96")):
    dialog = worked["dialog"][dpi]
    left, top = dialog["at"][screen]
    x, y, width, height = dialog["finish"]
    print(f"finish_{system}", left + x + width // 2, top + y + height // 2)
EOF
}

bugs=() grip_x=() grip_y=() slot_x=() slot_y=()
way_out_lines=$(way_out_places) || { echo "the worked places could not be read" >&2; return 1; }
while read -r what first second third fourth fifth; do
    case $what in
    bug)
        bugs+=("$first")
        grip_x[first]=$second grip_y[first]=$third slot_x[first]=$fourth slot_y[first]=$fifth ;;
    exit_picture) exit_picture="$first $second" ;;
    finish_linux) finish_linux="$first $second" ;;
    finish_wine) finish_wine="$first $second" ;;
    esac
done <<<"$way_out_lines"

# The game's window as the window manager names it: the program's name on
# Linux, the main window's caption under Wine.
title_linux="Крамплики"
title_wine="Ворбилон"

drag_bug() {  # <bug> <pause between steps, s>
    local bug=$1 pause=$2 step
    xdotool mousemove "${grip_x[bug]}" "${grip_y[bug]}"
    sleep "$pause"
    xdotool mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        sleep "$pause"
        xdotool mousemove $(( grip_x[bug] + (slot_x[bug] - grip_x[bug]) * step / 8 )) \
            $(( grip_y[bug] + (slot_y[bug] - grip_y[bug]) * step / 8 ))
    done
    sleep "$pause"
    xdotool mouseup 1
    sleep 0.3
}

launch_linux() { "$program" & program_pid=$!; }
launch_wine() { wine "$windows_exe" & program_pid=$!; }

# Appends "<ms until gone> <ms until the end> <changes before gone>" to
# $work/way-<system>-<desktop>-<way>; a run that fails is said so and left out.
one_way_out() {  # <system> <way> <desktop>
    local system=$1 way=$2 desktop=$3 window trigger pause=0.03 finish=$finish_linux title=$title_linux
    if [ "$system" = wine ]; then
        pause=0.05
        finish=$finish_wine
        title=$title_wine
    fi
    "launch_$system"
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    # The start-up timer has read the places and copied the sound by then.
    sleep 2.5
    case $way in
    exit-picture)
        xdotool mousemove $exit_picture mousedown 1
        trigger=(xdotool mouseup 1) ;;
    finish)
        for bug in "${bugs[@]}"; do
            drag_bug "$bug" "$pause"
        done
        # The dialog is up by then (inside the game's window on Linux).
        sleep 1
        xdotool mousemove $finish mousedown 1
        trigger=(xdotool mouseup 1) ;;
    alt-f4)
        trigger=(xdotool keydown --delay 0 alt+F4) ;;
    esac
    if ! "$way_out_probe" "$window" "$program_pid" "${trigger[@]}" >>"$work/way-$system-$desktop-$way"; then
        echo "($system, $way: this run does not count)" >&2
        kill "$program_pid" 2>/dev/null || true
    fi
    [ "$way" = alt-f4 ] && xdotool keyup --delay 0 alt+F4
    wait "$program_pid" || true
    program_pid=
}

way_out_row() {  # <system> <desktop> <way>: "gone | ended | changes" as medians (changes: the most seen)
    local file="$work/way-$1-$2-$3"
    [ -s "$file" ] || { echo "- | - | -"; return; }
    echo "$(cut -d' ' -f1 "$file" | median) | $(cut -d' ' -f2 "$file" | median) | $(cut -d' ' -f3 "$file" | sort -n | tail -n 1)"
}

start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 200); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return
        sleep 0.05
    done
    echo "openbox did not start" >&2
    return 1
}

measure_way_out() {
    local systems=(linux) desktops=(bare) system desktop way
    windows_exe=$(realpath build/windows/krampliki.exe 2>/dev/null || true)
    if [ -n "$windows_exe" ] && command -v wine >/dev/null; then
        systems+=(wine)
    else
        echo "(no build/windows/krampliki.exe or no Wine: the Windows program is not measured)" >&2
    fi
    if command -v openbox >/dev/null; then
        desktops+=(openbox)
    else
        echo "(no openbox: measured without a window manager only; tools/install-deps.sh desktops)" >&2
    fi
    start_xvfb "$way_out_screen"
    if [ "${systems[1]:-}" = wine ]; then
        export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        wineboot -i >/dev/null 2>&1
        wineserver -w
        wine reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d 'C:\windows\temp' /f >/dev/null 2>&1
    fi
    for desktop in "${desktops[@]}"; do
        [ "$desktop" = openbox ] && start_openbox
        for system in "${systems[@]}"; do
            for way in exit-picture finish alt-f4; do
                for _ in $(seq "$repetitions"); do
                    one_way_out "$system" "$way" "$desktop"
                done
            done
        done
        if [ "$desktop" = openbox ]; then
            kill "$wm_pid"
            wait "$wm_pid" 2>/dev/null || true
        fi
    done
    [ -n "${WINEPREFIX:-}" ] && wineserver -k
    stop_xvfb
    echo
    echo "== The way out at 1366x768 ($repetitions runs each, medians): from the last input until the main window is"
    echo "   gone from the screen and until the process has ended, in ms; and the most size or place changes seen"
    echo "   before it went"
    printf '| program | desktop | way out | gone | ended | changes before |\n'
    printf '|---|---|---|---|---|---|\n'
    for system in "${systems[@]}"; do
        for desktop in "${desktops[@]}"; do
            for way in exit-picture finish alt-f4; do
                printf '| %s | %s | %s | %s |\n' "$system" "$desktop" "$way" "$(way_out_row "$system" "$desktop" "$way")"
            done
        done
    done
}
