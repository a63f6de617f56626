#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tour's timedemo in each render path at 1024x768 under a private virtual X server, as one
# table: frames per second, median and 99th-percentile frame time.
#   scripts/timedemo-table.sh BUILD
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd "$build/run" || exit 1
cat >"$build/timedemo-table.run" <<'RUN'
printf '%-12s %8s %8s %12s %12s\n' "path" "frames" "fps" "median ms" "99th pct ms"
for path in arrays immediate buffers lists; do
  line=$(ZELVO_OUTPUT=null ../bin/durnhold -timedemo demos/tour.dem -renderpath "$path" 2>/dev/null |
         grep '^timedemo:')
  # timedemo: N frames in S seconds, F frames per second, median M ms, 99th percentile P ms
  set -- $line
  printf '%-12s %8s %8s %12s %12s\n' "$path" "$2" "$7" "${12}" "${16}"
done
RUN
XVFB_SCREEN=1024x768x24 bash "$here/with-xvfb.sh" bash "$build/timedemo-table.run"
rm -f "$build/timedemo-table.run"
