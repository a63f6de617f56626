#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How long the game takes to end after Escape, after SECONDS of play with its sound written to a
# WAV file that already exists (as on a second run). Plays under a private virtual X server at
# 1024x768: Start, then walking, turning, striking and jumping in a loop, Enter again after each
# death. Prints the WAV file's size, the resident memory before Escape and the seconds from the
# first Escape to the end of the process.
#   scripts/exit-time.sh BUILD [SECONDS]   (default 60; the reported fault was after 1500)
set -u
build=$(cd "${1:-build}" && pwd)
play=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$build/run/." "$work/run"
head -c 1000000 /dev/zero >"$work/out.wav"
cat >"$work/play.sh" <<'PLAY'
set -u
cd "$WORK/run"
HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache" \
  ZELVO_OUTPUT="wav:$WORK/out.wav" "$BUILD/bin/durnhold" >/dev/null 2>&1 &
pid=$!
# The window is up when the server shows it; the menu takes keys a moment later, so Enter is
# pressed again with every round of the loop below (it starts the game from any menu screen).
until xdotool search --onlyvisible --name "^Durnhold$" >/dev/null 2>&1; do
  kill -0 "$pid" 2>/dev/null || { echo "exit-time: the game ended before its window showed"; exit 1; }
  sleep 0.2
done
start=$SECONDS
while [ $((SECONDS - start)) -lt "$PLAY" ]; do
  xdotool key Return
  xdotool keydown w; sleep 1.5; xdotool keyup w
  xdotool mousemove_relative -- 40 0 click 1
  xdotool key space
  xdotool keydown s; sleep 1; xdotool keyup s
  kill -0 "$pid" 2>/dev/null || { echo "exit-time: the game ended during the play"; exit 1; }
done
echo "played:        $((SECONDS - start)) s"
echo "WAV file:      $(stat -c %s "$WORK/out.wav") bytes"
echo "memory:        $(awk '/VmRSS/ {print $2, $3}' "/proc/$pid/status") resident before Escape"
t0=$(date +%s.%N)
xdotool key Escape
for _ in $(seq 3000); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
if kill -0 "$pid" 2>/dev/null; then
  echo "Escape to end: more than 30 s (the game is still running; ended now)"
  kill "$pid"
  exit 1
fi
echo "Escape to end: $(echo "$(date +%s.%N) - $t0" | bc) s"
PLAY
BUILD="$build" WORK="$work" PLAY="$play" XVFB_SCREEN=1024x768x24 bash "$here/with-xvfb.sh" bash "$work/play.sh"
