#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tour demo: the whole game won, as the build recorded it.
#   scripts/tour.sh BUILD
# With a display it plays in the game's window. Without one it plays under a private virtual X
# server at 1024x768 and is filmed into BUILD/tour.mp4: the screen at a steady 30 frames a second
# and the game's own sound.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd "$build/run" || exit 1
if [ -n "${DISPLAY:-}" ]; then
  exec ../bin/durnhold -playdemo demos/tour.dem
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/film.sh" <<'FILM'
set -u
build=$1 work=$2
ZELVO_OUTPUT="wav:$work/tour.wav" ../bin/durnhold -playdemo demos/tour.dem >"$work/game.txt" 2>/dev/null &
game=$!
ffmpeg -loglevel error -y -f x11grab -framerate 30 -video_size 1024x768 -i "$DISPLAY" \
  -c:v libx264 -preset ultrafast -crf 20 -pix_fmt yuv420p "$work/screen.mkv" </dev/null &
film=$!
wait $game
status=$?
kill -INT $film
wait $film
[ $status -eq 0 ] || { echo "tour: the game ended with code $status" >&2; exit 1; }
cat "$work/game.txt"
FILM
XVFB_SCREEN=1024x768x24 bash "$here/with-xvfb.sh" bash "$work/film.sh" "$build" "$work" || exit 1
# The sound begins with the game's start, the picture a moment later: both end together.
ffmpeg -loglevel error -y -i "$work/screen.mkv" -i "$work/tour.wav" -c:v libx264 -preset medium \
  -crf 23 -pix_fmt yuv420p -c:a aac -b:a 160k -shortest "$work/tour.mp4" &&
  mv "$work/tour.mp4" "$build/tour.mp4" &&
  echo "tour: $build/tour.mp4"
