#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Stages the page's file system from a native build: the game's data from its run folder (the
# pictures, samples, songs, configuration and the recorded demos) and the baked lightmaps in
# data/, where the game looks for them. Usage: web-stage.sh NATIVE_BUILD STAGE
set -euo pipefail
native=$1 stage=$2
run=$native/run
for need in "$run/dnh_config.cfg" "$run/demos/tour.dem" "$native/lightmaps/stamp"; do
  [ -e "$need" ] || { echo "web-stage: $need is missing (build the native game first)" >&2; exit 1; }
done
rm -rf "$stage"
mkdir -p "$stage/data" "$stage/demos"
# Only what the game reads: its data files, not what tools leave in the run folder.
find "$run" -maxdepth 1 -type f \( -name '*.tga' -o -name '*.bmp' -o -name '*.wav' \
  -o -name '*.mid' -o -name '*.mod' -o -name '*.it' -o -name 'dnh_config.cfg' \) \
  -exec cp -p {} "$stage/" \;
cp -p "$run"/demos/*.dem "$stage/demos/"
cp -p "$native"/lightmaps/lm_*.tga "$stage/data/"
touch "$stage/stamp"
