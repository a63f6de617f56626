#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Pictures of every model and of the test room as PNG files, for looking at:
#   game/tools/model_pictures.sh <build dir> [output dir]
# Uses the game's generated textures from <build dir>/run when they are there.
set -eu
build=$(cd "$1" && pwd)
out=${2:-$build/render_models}
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
"$here/../../scripts/with-xvfb.sh" "$build/bin/dh_model_viewer" "$out" "$build/run"
for f in "$out"/*.ppm; do
    /usr/bin/convert "$f" "${f%.ppm}.png"
    rm "$f"
done
# One sheet per figure: a row per animation (attack, walk, idle, death), its three moments across.
for model in $(ls "$out" | sed -n 's/^anim_\(.*\)_attack_1\.png$/\1/p'); do
    rows=()
    for a in attack walk idle death; do
        /usr/bin/convert "$out/anim_${model}_${a}_"{1,2,3}.png +append "$out/row_$a.png"
        rows+=("$out/row_$a.png")
    done
    /usr/bin/convert "${rows[@]}" -append "$out/animations_$model.png"
    rm -f "${rows[@]}" "$out/anim_${model}_"*.png
done
echo "pictures in $out"
