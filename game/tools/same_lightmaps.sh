#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails unless both folders hold the same 200 lightmap files, byte for byte.
# Usage: same_lightmaps.sh GAME_WRITTEN_DIR BAKED_DIR
set -u
a=$1 b=$2
n=0
for f in "$a"/lm_*.tga; do
    [ -e "$f" ] || break
    cmp "$f" "$b/$(basename "$f")" || exit 1
    n=$((n + 1))
done
baked=$(ls "$b"/lm_*.tga 2>/dev/null | wc -l)
echo "$n lightmaps written by the game, $baked baked; all compared files identical"
[ "$n" -eq 200 ] && [ "$baked" -eq 200 ]
