#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How light the tour is: every EVERYth frame of its timedemo at 1024x768 under a private virtual X
# server, read back from the screen; prints the median and the 10th percentile of the frames' mean
# luminance and the most clipped frame (the per-frame lines go to BUILD/tour_light.txt).
#   scripts/tour-light.sh BUILD [EVERY [OUT_DIR PICTURE_EVERY]]
set -u
build=$(cd "${1:-build}" && pwd)
every=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
extra=()
if [ $# -ge 4 ]; then
  mkdir -p "$3" && extra=("$(cd "$3" && pwd)" "$4")
fi
cd "$build/run" || exit 1
ZELVO_OUTPUT=null XVFB_SCREEN=1024x768x24 bash "$here/with-xvfb.sh" \
  "$build/bin/dh_tour_frames" demos/tour.dem "$every" "${extra[@]}" >"$build/tour_light.txt" 2>/dev/null
status=$?
grep -E '^(demo|timedemo|light):' "$build/tour_light.txt"
exit $status
