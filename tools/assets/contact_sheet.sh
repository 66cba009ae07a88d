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

# The game screen at 1920 x 1080: places as the board layout puts them.
args=("$a/background.jpg" -resize '1920x1080!')
args+=( \( "$a/flower.png" -resize '752x748!' \) -geometry +584+165 -composite )
for m in "936 650" "1070 463" "927 285" "682 346" "679 583"; do
  set -- $m
  args+=( \( "$a/marker.png" -resize '150x150!' \) -geometry "+$1+$2" -composite )
done
tops=(0 152 302 456 608)
for i in 1 3 5 2 4; do
  args+=( \( "$a/bug$i.png" -resize '150x152!' \) -geometry "+1758+${tops[$((i-1))]}" -composite )
done
args+=( "$a/exit_button.png" -geometry +1707+971 -composite )
convert "${args[@]}" "$out/game_1920x1080.png"

# A bug carried onto its slot: bug 2 over the red disc, marker hidden.
convert "$a/background.jpg" -resize '1920x1080!' \
  \( "$a/flower.png" -resize '752x748!' \) -geometry +584+165 -composite \
  \( "$a/bug2.png" -resize '150x152!' \) -geometry +1070+462 -composite \
  -crop 900x800+540+140 +repage "$out/bug_on_slot.png"

# Every picture on a checkerboard, so transparency shows.
sheet=()
for f in flower.png marker.png bug1.png bug2.png bug3.png bug4.png bug5.png exit_button.png \
         card.png emblem.png mainicon.png well_done.jpg; do
  convert -size 320x320 pattern:checkerboard \( "$a/$f" -resize '300x300>' \) -gravity center -composite \
    -gravity south -background white -splice 0x22 -font "$root/assets/fonts/PTSans-Regular.ttf" -pointsize 16 -annotate +0+2 "$f" "$out/tile_$f.png"
  sheet+=("$out/tile_$f.png")
done
montage "${sheet[@]}" -tile 6x -geometry +6+6 "$out/sheet.png"
rm -f "$out"/tile_*.png
echo "$out/game_1920x1080.png $out/bug_on_slot.png $out/sheet.png"
