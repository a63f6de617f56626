#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Stages the page's file system from a native build: the game's data from its run folder (the
# pictures, samples, configuration and the recorded demos), the baked lightmaps in data/, where
# the game looks for them, and the songs as the sound library rendered them for the browser
# (NAME.ogg beside where the song NAME would be; the page needs no song file itself).
# Usage: web-stage.sh NATIVE_BUILD STAGE
set -euo pipefail
native=$1 stage=$2
run=$native/run
for need in "$run/dnh_config.cfg" "$run/demos/tour.dem" "$native/lightmaps/stamp" \
  "$native/web_songs/Bard_Dance.mid.ogg"; do
  [ -e "$need" ] || { echo "web-stage: $need is missing (build the native game first)" >&2; exit 1; }
done
rm -rf "$stage"
mkdir -p "$stage/data" "$stage/demos"
# Only what the game reads: its data files, not what tools leave in the run folder.
find "$run" -maxdepth 1 -type f \( -name '*.tga' -o -name '*.bmp' -o -name '*.wav' \
  -o -name 'dnh_config.cfg' \) -exec cp -p {} "$stage/" \;
cp -p "$native"/web_songs/*.ogg "$stage/"
cp -p "$run"/demos/*.dem "$stage/demos/"
cp -p "$native"/lightmaps/lm_*.tga "$stage/data/"
touch "$stage/stamp"
