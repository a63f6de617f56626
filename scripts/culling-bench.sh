#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tour's timedemo at 1024x768 in each render path, culling off (or, given its folder, an
# earlier build's timedemo as it ships, culling off) against culling with the cells, run in turn
# path by path and round by round under one private virtual X server, so that the machine's
# drift falls on both alike. Prints each run, then per path the median over the rounds
# of frames per second, median and 99th-percentile frame time and surfaces per frame, and the
# ratios against the first column.
#   scripts/culling-bench.sh BUILD [ROUNDS [EARLIER_BUILD]]
set -u
build=$(cd "${1:-build}" && pwd)
rounds=${2:-2}
earlier=""
[ $# -ge 3 ] && earlier=$(cd "$3" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/run" <<RUN
set -u
# timedemo: N frames in S seconds, F frames per second, median M ms, 99th percentile P ms[, U surfaces per frame]
timedemo() { # label build args...
  local label=\$1 dir=\$2
  shift 2
  local line
  line=\$(cd "\$dir/run" && ZELVO_OUTPUT=null ../bin/durnhold -timedemo demos/tour.dem "\$@" 2>/dev/null |
         grep '^timedemo:')
  set -- \$line
  echo "\$label \$7 \${12} \${16} \${18:--}" | tee -a "$work/runs"
}
for round in \$(seq $rounds); do
  for path in arrays immediate buffers lists; do
    if [ -n "$earlier" ]; then
      timedemo "\$path earlier" "$earlier" -renderpath \$path
    else
      timedemo "\$path off" "$build" -renderpath \$path -culling off
    fi
    timedemo "\$path cells" "$build" -renderpath \$path -culling cells
  done
done
RUN
echo "runs: path variant fps median_ms p99_ms surfaces_per_frame"
XVFB_SCREEN=1024x768x24 bash "$here/with-xvfb.sh" bash "$work/run"
echo
printf '%-10s %-8s %8s %10s %10s %10s %9s %9s\n' path variant fps "median ms" "p99 ms" surfaces "fps x" "p99 x"
for path in arrays immediate buffers lists; do
  for variant in earlier off cells; do
    grep "^$path $variant " "$work/runs" >"$work/one" || continue
    med() { cut -d' ' -f"$1" "$work/one" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    fps=$(med 3) median=$(med 4) p99=$(med 5)
    surfaces=$(cut -d' ' -f6 "$work/one" | head -1)
    [ "$surfaces" = "-" ] || surfaces=$(med 6)
    if [ -z "${base_fps:-}" ] || [ "$variant" = earlier ] || { [ "$variant" = off ] && [ -z "$earlier" ]; }; then
      base_fps=$fps base_p99=$p99
    fi
    ratio_fps=$(awk -v a="$fps" -v b="$base_fps" 'BEGIN { printf "%.2f", a / b }')
    ratio_p99=$(awk -v a="$p99" -v b="$base_p99" 'BEGIN { printf "%.2f", a / b }')
    printf '%-10s %-8s %8s %10s %10s %10s %9s %9s\n' "$path" "$variant" "$fps" "$median" "$p99" "$surfaces" "$ratio_fps" "$ratio_p99"
  done
  unset base_fps base_p99
done
