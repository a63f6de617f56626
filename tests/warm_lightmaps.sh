#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real game once in BUILD/tests/warm_run (a copy of BUILD/run) under a private Xvfb
# until it has written the whole lightmap cache, then ends it with Escape. The end-to-end tests
# copy that cache into their own run folders, so that each start reads the lightmaps instead of
# computing them again (minutes under the sanitizers).
set -u
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
run="$build/tests/warm_run"
rm -rf "$run"
mkdir -p "$run"
cp -r "$build/run/." "$run/"
rm -f "$run"/data/lm_*.tga
cd "$run" || exit 1

ZELVO_OUTPUT=null bash "$here/../scripts/with-xvfb.sh" bash -c '
  ../../bin/durnhold >out.txt 2>err.txt &
  game=$!
  # The cache is complete when the menu runs: the build writes every file before the main loop,
  # and only the main loop takes Escape. A press before the window takes keys is lost: Escape is
  # pressed again until the game has ended.
  deadline=$((SECONDS + 900))
  until [ "$(ls data 2>/dev/null | wc -l)" -ge 200 ] || ! kill -0 $game 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || break
    sleep 0.5
  done
  deadline=$((SECONDS + 240))
  while kill -0 $game 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    xdotool key Escape
    for i in $(seq 1 50); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  done
  kill $game 2>/dev/null
  wait $game
'
rc=$?
files=$(ls data/lm_*.tga 2>/dev/null | wc -l)
echo "warm lightmap cache: $files files, game exit code $rc"
[ "$rc" -eq 0 ] && [ "$files" -ge 200 ]
