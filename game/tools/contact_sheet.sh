#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One contact sheet to compare the art before and after a change:
#   game/tools/contact_sheet.sh <build dir> [output dir]
# writes <output dir>/contact_sheet.png (default <build dir>/contact_sheet): a block per figure
# (a row per animation: attack, walk, idle, death; across, three moments, each from the front,
# its right side, the back and its left side), then both swords in the hero's hand and standing, the wooden
# door, the waterfall wall, and the HUD font over the test room at 1024x768 and 1920x1080.
# The single pictures stay beside it in <output dir>/views.
set -eu
build=$(cd "$1" && pwd)
out=${2:-$build/contact_sheet}
mkdir -p "$out/views"
out=$(cd "$out" && pwd)
views=$out/views
here=$(cd "$(dirname "$0")" && pwd)
# The figures' deaths print the game's debug lines; they go to a log beside the pictures.
XVFB_SCREEN=${XVFB_SCREEN:-1920x1200x24} \
  "$here/../../scripts/with-xvfb.sh" "$build/bin/dh_contact_views" "$views" "$build/run" \
  2>"$views/contact_views.log" || { tail -20 "$views/contact_views.log"; exit 1; }
for f in "$views"/*.ppm; do
  /usr/bin/convert "$f" "${f%.ppm}.png"
  rm "$f"
done
font=(-font "${DH_DEJAVU_DIR:-/usr/share/fonts/truetype/dejavu}/DejaVuSans.ttf")
sides=(front right back left)
blocks=()
for model in teletub1 caveorc fuerst_der_finsternis princess; do
  tiles=()
  for a in attack walk idle death; do
    for m in 1 2 3; do
      for s in 0 1 2 3; do
        tiles+=(-label "$a $m/3 ${sides[$s]}" "$views/fig_${model}_${a}_${m}_${s}.png")
      done
    done
  done
  /usr/bin/montage "${tiles[@]}" -tile 12x -geometry +2+2 -background '#202020' -fill white \
    "${font[@]}" -pointsize 12 -title "$model" "$out/block_$model.png"
  blocks+=("$out/block_$model.png")
done
/usr/bin/montage -label "short sword in the hand" "$views/hand_short_sword.png" \
  -label "Deathbringer in the hand" "$views/hand_deathbringer.png" \
  -label "short sword and Deathbringer" "$views/swords_standing.png" \
  -tile 3x -geometry +4+4 -background '#202020' -fill white "${font[@]}" -pointsize 14 \
  "$out/row_swords.png"
/usr/bin/montage -label "wooden door (4 x 4 units)" "$views/door.png" \
  -label "waterfall wall (6 x 7 units)" "$views/waterfall.png" \
  -label "text at 1024x768" "$views/text_1024x768.png" \
  -tile 3x -geometry +4+4 -background '#202020' -fill white "${font[@]}" -pointsize 14 \
  "$out/row_walls.png"
/usr/bin/montage -label "text at 1920x1080" "$views/text_1920x1080.png" -tile 1x \
  -geometry +4+4 -background '#202020' -fill white "${font[@]}" -pointsize 14 "$out/row_text.png"
/usr/bin/convert -background '#202020' "${blocks[@]}" "$out/row_swords.png" "$out/row_walls.png" \
  "$out/row_text.png" -gravity west -append +repage -depth 8 "$out/contact_sheet.tmp.png"
mv "$out/contact_sheet.tmp.png" "$out/contact_sheet.png"
rm -f "${blocks[@]}" "$out/row_swords.png" "$out/row_walls.png" "$out/row_text.png"
echo "$out/contact_sheet.png"
