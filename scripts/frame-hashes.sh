#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The tour's frames drawn with frustum culling and the cells, and drawn again with the frustum
# test alone, in every render path with mipmaps off and on, under a private virtual X server:
# every EVERYth frame must hash the same both ways. Prints a line per configuration (frames
# compared, surfaces and fragments drawn per frame both ways, the cells the eye was in) and the
# frames that differ; exits 1 if any do.
#   scripts/frame-hashes.sh BUILD [EVERY [SCREEN]]     (EVERY 1: every frame; SCREEN 1024x768x24)
set -u
build=$(cd "${1:-build}" && pwd)
every=${2:-1}
screen=${3:-1024x768x24}
here=$(cd "$(dirname "$0")" && pwd)
tool="$build/bin/dh_frame_hashes"
[ -x "$tool" ] || { echo "frame-hashes: no $tool" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/run" <<RUN
set -u
cd "$build/run" || exit 2
failed=0
for path in arrays immediate buffers lists; do
  for mipmaps in "" -mipmaps; do
    # frame N cells H frustum H surfaces S S fragments F F cell NAME...
    ZELVO_OUTPUT=null "$tool" demos/tour.dem $every -renderpath \$path \$mipmaps 2>/dev/null |
      grep '^frame ' >"$work/frames"
    frames=\$(wc -l <"$work/frames")
    differ=\$(awk '\$4 != \$6' "$work/frames" | wc -l)
    summary=\$(awk '{ s += \$8; f += \$9; a += \$11; b += \$12 } END { if (NR) printf "%.1f and %.0f with the cells, %.1f and %.0f without", s / NR, a / NR, f / NR, b / NR }' "$work/frames")
    cells=\$(cut -d' ' -f14- "$work/frames" | sort | uniq -c | awk '{ n = \$1; \$1 = ""; printf "%s%s %d", sep, substr(\$0, 2), n; sep = ", " }')
    echo "\$path \${mipmaps:-plain}: \$frames frames, \$differ differ; surfaces and fragments per frame \$summary; eye in: \$cells"
    if [ "\$frames" -eq 0 ] || [ "\$differ" -ne 0 ]; then
      failed=1
      awk '\$4 != \$6' "$work/frames" | head -20
    fi
  done
done
exit \$failed
RUN
XVFB_SCREEN=$screen bash "$here/with-xvfb.sh" bash "$work/run"
