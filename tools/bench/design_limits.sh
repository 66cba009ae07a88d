#!/usr/bin/env bash
# What each design of the Linux back-end could reach at best, from
# measurements in one run:
#
#   tools/bench/design_limits.sh [runs]   (default 7)
#
# 1. startup-bench at 1366x768, 1920x1080 and 3840x2160: the bare Xlib floor
#    (the kit's xfloor.c), SDL's floor (sdl_floor.c: SDL's video started,
#    one full-screen window, one frame, nothing else) and the game, each from
#    exec to the first settled full-screen picture. Medians of `runs`.
# 2. The dynamic loader's share: a program that ends at once in main, linked
#    with libX11 alone and with Debian's SDL, started 41 times each; the
#    median wall time from exec to its end.
# From these, in docs/performance.md: today's SDL can come no nearer the
# floor than SDL's floor; an SDL built with its libraries loaded on demand
# saves at most the difference of the two loaders; a direct Xlib back-end
# pays the floor plus what the game does beyond SDL's floor.
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-7}
kit=${KRAMPLIKI_BENCH_KIT:-../shared/bench}
build=build/bench
gcc -O2 "$kit/xfloor.c" -o "$build/xfloor" -lX11
# shellcheck disable=SC2046
gcc -O2 tools/bench/sdl_floor.c -o "$build/sdl_floor" $(pkg-config --cflags --libs sdl2)
echo 'int main(void) { return 0; }' >"$build/at_once.c"
gcc -O2 "$build/at_once.c" -o "$build/at_once_x11" -Wl,--no-as-needed -lX11
# shellcheck disable=SC2046
gcc -O2 "$build/at_once.c" -o "$build/at_once_sdl" -Wl,--no-as-needed $(pkg-config --libs sdl2)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== Start-up to the settled frame (startup-bench, $runs runs each, medians; load average $(cut -d' ' -f1-3 /proc/loadavg))"
echo "| screen | Xlib floor (ms) | SDL's floor (ms) | game (ms) | SDL's floor / floor | game / floor |"
echo "|---|---|---|---|---|---|"
settle() {  # <size> <program>
    "$kit/startup-bench" --runs "$runs" --interval 10 --size "$1" --idle 1 --rss-delay 1 \
        --env SDL_AUDIODRIVER=dummy --env TEMP="$work" -- "$2" 2>/dev/null |
        awk '/^median/ { for (i = 2; i <= NF; ++i) { split($i, kv, "="); m[kv[1]] = kv[2] } print m["t_frame"] }'
}
for size in 1366x768 1920x1080 3840x2160; do
    floor_ms=$(settle "$size" "$build/xfloor")
    sdl_ms=$(settle "$size" "$build/sdl_floor")
    game_ms=$(settle "$size" "$build/krampliki")
    awk -v size="$size" -v f="$floor_ms" -v s="$sdl_ms" -v g="$game_ms" \
        'BEGIN { printf "| %s | %s | %s | %s | %.2f | %.2f |\n", size, f, s, g, s / f, g / f }'
done

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
loaded() {  # <program>: median ms from exec to its end
    for _ in $(seq 41); do
        local start=$EPOCHREALTIME
        "$1"
        awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.2f\n", (e - s) * 1000 }'
    done | median
}
echo
echo "== The dynamic loader: exec to the end of a program that ends in main (41 starts, medians)"
echo "| linked with | libraries | ms |"
echo "|---|---|---|"
for program in at_once_x11 at_once_sdl; do
    echo "| ${program#at_once_} | $(ldd "$build/$program" | wc -l) | $(loaded "$build/$program") |"
done
