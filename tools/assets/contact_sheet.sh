#!/usr/bin/env bash
# Puts the pictures together the way a player sees them, to look at after
# regenerating: a 1920 x 1080 game screen (meadow, flower, markers, bugs, exit
# picture at their places on such a screen) and a sheet of every picture.
#   tools/assets/contact_sheet.sh [output folder, default build/contact_sheet]
# Writes only to the output folder; nothing here is committed.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
a="$root/assets"
out="${1:-$root/build/contact_sheet}"
mkdir -p "$out"

# The game screen at 1920 x 1080: every picture at its place on such a
# screen, as the worked places list them (the bugs in their drawing order).
places="$root/tests/support/worked_places.toml"
worked() {
  /usr/bin/python3 - "$places" <<'PY'
import sys
import tomllib

with open(sys.argv[1], "rb") as f:
    worked = tomllib.load(f)
at = worked["sizes"].index([1920, 1080])
places = worked["places"]
print("flower", *places["ImageMain"][at])
for name in sorted(n for n in places if n.startswith("ImageSvet")):
    print("marker", *places[name][at])
for bug in worked["bug_drawing_order"]:
    print("bug%d" % bug, *places["ImageBug%d" % bug][at])
print("exit", *places["Image1"][at])
PY
}
args=("$a/background.jpg" -resize '1920x1080!')
bugs=()
while read -r what x y w h; do
  case $what in
    flower) picture=flower.png ;;
    marker) picture=marker.png ;;
    # The exit picture is drawn at its own size.
    exit) args+=( "$a/exit_button.png" -geometry "+$x+$y" -composite ); continue ;;
    *) picture=$what.png bugs+=("$what.png") ;;
  esac
  args+=( \( "$a/$picture" -resize "${w}x${h}!" \) -geometry "+$x+$y" -composite )
done < <(worked)
convert "${args[@]}" "$out/game_1920x1080.png"

# A bug carried onto its slot: bug 2 over the red disc, marker hidden, its
# box centred on the marker's as the game places it.
read -r fx fy fw fh sx sy < <(worked | awk '$1 == "flower" { f = $2" "$3" "$4" "$5 }
  $1 == "marker" && ++m == 2 { s = $2" "$3 - 1 } END { print f, s }')
convert "$a/background.jpg" -resize '1920x1080!' \
  \( "$a/flower.png" -resize "${fw}x${fh}!" \) -geometry "+$fx+$fy" -composite \
  \( "$a/bug2.png" -resize '150x152!' \) -geometry "+$sx+$sy" -composite \
  -crop 900x800+$((fx - 44))+$((fy - 25)) +repage "$out/bug_on_slot.png"

# Every picture on a checkerboard, so transparency shows.
sheet=()
for f in flower.png marker.png $(printf "%s\n" "${bugs[@]}" | sort -V) exit_button.png \
         card.png emblem.png mainicon.png well_done.jpg; do
  convert -size 320x320 pattern:checkerboard \( "$a/$f" -resize '300x300>' \) -gravity center -composite \
    -gravity south -background white -splice 0x22 -font "$root/assets/fonts/PTSans-Regular.ttf" -pointsize 16 -annotate +0+2 "$f" "$out/tile_$f.png"
  sheet+=("$out/tile_$f.png")
done
montage "${sheet[@]}" -tile 6x -geometry +6+6 "$out/sheet.png"
rm -f "$out"/tile_*.png
echo "$out/game_1920x1080.png $out/bug_on_slot.png $out/sheet.png"
