#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the real wavecrate with its window on a virtual X server (run under
# scripts/with-xvfb.sh). Builds a bank from the Build button clicked with xdotool, leaves with
# File > Exit from the keyboard (which saves the settings), ends the window by SIGTERM and SIGINT
# (which save them too), then runs command-line builds with the window shown and hidden.
# Usage: e2e_window.sh <wavecrate> <folder for screenshots>
set -u
wavecrate=$(realpath "$1")
shots=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  for f in "$work"/stderr.*; do [ -s "$f" ] && { echo "--- $f" >&2; grep -v QStandardPaths "$f" >&2; }; done
  exit 1
}

mkdir -p "$work/src" "$work/out" "$work/cfg/Zelvo Sample Bank Builder" "$shots"
for i in 1 2 3; do
  sox -R -r 22050 -c 1 -n -b 16 "$work/src/s$i.wav" synth 1000s sine 440 2>/dev/null || fail "sox"
done
export XDG_CONFIG_HOME=$work/cfg XDG_CACHE_HOME=$work/cache
export ZELVO_OUTPUT=null
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
settings="$work/cfg/Zelvo Sample Bank Builder/wavecrate.conf"
printf '[Settings]\nsrcdir=%s\ndestname=%s\nbuildmode=0\nplatform=3\nformat=3\n' \
  "$work/src" "$work/out/bank.wvc" >"$settings"
cp "$settings" "$work/settings.before"

# Every wait is for something the test can see, polled; its bound is reached only by a hang.
LIMIT=120
wait_for() {
  local end=$((SECONDS + LIMIT))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.1
  done
}
ended() { ! kill -0 "$1" 2>/dev/null; }

find_named() {
  local name=$1 w=""
  wait_for eval 'w=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1); [ -n "$w" ]'
  echo "$w"
}
find_window() { find_named "^Zelvo Sample Bank Generator 1.15$"; }

# The windows shown now: the main window, and a menu while one is open (a window of its own).
shown_windows() {
  xwininfo -root -children 2>/dev/null | awk '/^ +0x/ { print $1 }' | while read -r id; do
    xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && echo "$id"
  done | wc -l
}

le32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# Interactive: the Build button, then File > Exit.
(cd "$work" && exec "$wavecrate" 2>"$work/stderr.interactive") &
pid=$!
w=$(find_window)
[ -n "$w" ] || fail "the window did not appear"
eval "$(xdotool getwindowgeometry --shell "$w")"
# The Build button (332, 68, 50, 70 in dialog units of a 390 x 394 client under the menu bar):
# its middle is 357 units from the left and 291 units above the bottom. The menu bar is about
# 22 pixels high; the button is far taller than that guess can be wrong.
bx=$((WIDTH * 357 / 390))
by=$((HEIGHT - (HEIGHT - 22) * 291 / 394))
import -window root "$shots/e2e_start.png"
xdotool mousemove --window "$w" "$bx" "$by" click 1
# The bank is renamed into place whole, when its build is done.
wait_for test -f "$work/out/bank.wvc" || fail "Build made no bank"
[ "$(le32 "$work/out/bank.wvc" 4)" = 3 ] || fail "bank holds $(le32 "$work/out/bank.wvc" 4) samples, not 3"
[ "$(le32 "$work/out/bank.wvc" 12)" = 6000 ] || fail "bank data size"
import -window root "$shots/e2e_built.png"
# File > Exit is offered once the build has ended, a moment after its bank is in place: the menu
# is opened, x pressed once it shows, and while the program runs on the menu is closed again and
# the next try made.
file_exit() {
  local before
  before=$(shown_windows)
  xdotool windowfocus --sync "$w" key alt+f
  wait_for eval '[ "$(shown_windows)" -gt "$before" ]' || return 1
  xdotool key x
  LIMIT=5 wait_for ended $pid && return 0
  xdotool key Escape
  wait_for eval '[ "$(shown_windows)" -le "$before" ]'
  return 1
}
LIMIT=60 wait_for file_exit
ended $pid || { kill $pid; fail "File > Exit did not end the program"; }
wait $pid || fail "interactive run exit code $?"
# File > Exit keeps what the window holds, as the close box does.
[ "$settings" -nt "$work/settings.before" ] || fail "File > Exit did not save the settings"
grep -qx "srcdir=$work/src" "$settings" && grep -qx "destname=$work/out/bank.wvc" "$settings" ||
  fail "File > Exit saved other settings: $(cat "$settings")"
cp -p "$settings" "$work/settings.before"

# SIGTERM (a logout, a kill) and Ctrl+C in the terminal leave as File > Exit does, the settings
# saved; a second signal ends the program at once.
for sig in TERM INT; do
  (cd "$work" && exec "$wavecrate" 2>"$work/stderr.$sig") &
  pid=$!
  [ -n "$(find_window)" ] || fail "the window did not appear ($sig)"
  kill -s "$sig" $pid
  wait_for ended $pid || { kill -9 $pid; fail "SIG$sig did not end the window"; }
  wait $pid || fail "SIG$sig: exit code $?"
  [ "$settings" -nt "$work/settings.before" ] || fail "SIG$sig did not save the settings"
  grep -qx "srcdir=$work/src" "$settings" || fail "SIG$sig saved other settings: $(cat "$settings")"
  cp -p "$settings" "$work/settings.before"
done

# Command lines over sources with a broken file: the warnings window holds each build until it
# is answered, so the windows can be seen (and the program cannot end before they are).
mkdir -p "$work/src2"
cp "$work/src/s1.wav" "$work/src/s2.wav" "$work/src2/"
echo "not a sound" >"$work/src2/broken.wav"

answer_warnings() {
  local ww
  ww=$(find_named "^Warnings during sound compilation$")
  if [ -z "$ww" ]; then
    kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "no warnings window ($1)"; }
    wait "$pid"
    fail "no warnings window ($1): the program ended with $?"
  fi
  [ "$1" = shown ] && import -window root "$shots/e2e_warnings.png"
  xdotool windowfocus --sync "$ww" key Return
}

# With the window shown: builds by itself, waits for the warnings, then ends with 0.
(cd "$work" && exec "$wavecrate" -o "$work/out/cl.wvc" "$work/src2" -p cross -f pcm 2>"$work/stderr.shown") &
pid=$!
[ -n "$(find_window)" ] || fail "the command-line window did not appear"
answer_warnings shown
wait $pid
code=$?
[ $code = 0 ] || fail "command-line build exit code $code"
[ "$(le32 "$work/out/cl.wvc" 4)" = 2 ] || fail "command-line bank"

# Hidden: an unattended run shows no window at all, not even the warnings: they go to standard
# error, and the program ends by itself.
(cd "$work" && exec "$wavecrate" -h -o "$work/out/hidden.wvc" "$work/src2" -m i 2>"$work/stderr.hidden") &
pid=$!
wait_for ended $pid || { kill $pid; fail "the hidden run waited for someone"; }
wait $pid
code=$?
[ $code = 0 ] || fail "hidden build exit code $code"
grep -q "^Warnings during sound compilation:" "$work/stderr.hidden" || fail "hidden run: no warnings on standard error"
grep -q "broken.wav - ERROR! - " "$work/stderr.hidden" || fail "hidden run: the broken file is not named"
[ "$(le32 "$work/out/hidden.wvc" 4)" = 1 ] || fail "interleaved bank holds one sample header"
# Two channels of 1000 frames: the broken file takes no channel.
[ "$(le32 "$work/out/hidden.wvc" 12)" = 4000 ] || fail "interleaved bank data size $(le32 "$work/out/hidden.wvc" 12)"
cmp -s "$settings" "$work/settings.before" || fail "a command-line run saved the settings"
echo "e2e window: all passed"
