#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web build's frames set beside the native game's: for each render path, the native frame
# tool writes chosen frames of a demo, the page in headless Chromium (against a server on
# 127.0.0.1 that keeps the pictures the page sends to grab/) sends its own of the same frames,
# and dh_frame_diff measures each pair against the tolerance.
# Usage: web_frames.sh WEB_BUILD NATIVE_BUILD DEMO FRAMES [PATHS] [KEYS]
#   FRAMES  frame numbers of the replay, as 300,900
#   PATHS   render paths, as "arrays lists" (default: all four)
#   KEYS    function keys pressed after the first frame of the game view, as F3,F11
# The tolerance: FRAME_LEVEL (levels a channel may differ before a pixel counts as differing,
# default 24), FRAME_MAX_MEAN (mean difference over the channels, default 1 level) and
# FRAME_MAX_SHARE (share of differing pixels, default 0.5 %). FRAMES_OUT, when set, keeps the
# pictures there (native_PATH/, web_PATH/, diff_PATH/).
# The native frames are drawn under a private virtual X server of the page's size, 1024x768.
# Exit codes: 0 every pair within the tolerance, 1 not (or a picture missing), 77 no web build
# or no browser (the test is skipped).
set -euo pipefail
web=$(cd "$1" 2> /dev/null && pwd || echo "$1") native=$(cd "$2" && pwd) demo=$3 frames=$4 paths=${5:-arrays immediate buffers lists} keys=${6:-}
level=${FRAME_LEVEL:-24} max_mean=${FRAME_MAX_MEAN:-1} max_share=${FRAME_MAX_SHARE:-0.5}
budget=${FRAME_BUDGET:-600}
[ -f "$web/durnhold.html" ] && [ -f "$web/durnhold.wasm" ] || { echo "no web build in $web"; exit 77; }
command -v chromium > /dev/null || { echo "no chromium"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server="" browser=""
finish() {
  [ -n "$browser" ] && kill "$browser" 2> /dev/null || true
  [ -n "$server" ] && kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  if [ -n "${FRAMES_OUT:-}" ]; then mkdir -p "$FRAMES_OUT" && cp -r "$work"/native_* "$work"/web_* "$work"/diff_* "$FRAMES_OUT"/ 2> /dev/null || true; fi
  rm -rf "$work"
}
trap finish EXIT
wanted=()
for f in ${frames//,/ }; do wanted+=("$(printf 'frame_%06d.ppm' "$f")"); done

# A server on 127.0.0.1 at a port the system chooses (it says which on its first line): the web
# build's files, and a picture the page PUTs to grab/NAME kept as $work/grab/NAME (whole, by
# a rename, once it has all its bytes).
mkdir -p "$work/grab"
python3 -u -c '
import functools, http.server, os, sys
class Server(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_PUT(self):
        name = os.path.basename(self.path)
        if not self.path.startswith("/grab/") or not name.endswith(".ppm"):
            self.send_error(403)
            return
        data = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        part = os.path.join(sys.argv[2], "." + name)
        with open(part, "wb") as out:
            out.write(data)
        os.rename(part, os.path.join(sys.argv[2], name))
        self.send_response(201)
        self.end_headers()
handler = functools.partial(Server, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
' "$web" "$work/grab" > "$work/port" &
server=$!
until [ -s "$work/port" ] || ! kill -0 "$server" 2> /dev/null; do sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || { echo "the server did not start"; exit 1; }

all_grabbed() {
  local name
  for name in "${wanted[@]}"; do [ -f "$work/grab/$name" ] || return 1; done
}

failed=0
for path in $paths; do
  # The native frames.
  mkdir -p "$work/native_$path" "$work/web_$path" "$work/diff_$path"
  (cd "$native/run" && ZELVO_OUTPUT=null XVFB_SCREEN=1024x768x24 bash "$here/../../scripts/with-xvfb.sh" \
    "$native/bin/dh_demo_frames" "demos/$demo" "$work/native_$path" "$frames" \
    -renderpath "$path" ${keys:+-keys "$keys"} > "$work/native_$path.log" 2>&1) || {
    echo "$path: the native frame tool failed:"; tail -5 "$work/native_$path.log"; failed=1; continue; }

  # The page's frames: the browser is let go once it sent them all (the replay would go on).
  rm -f "$work/grab"/*.ppm
  query="timedemo=$demo&renderpath=$path&grabframes=$frames${keys:+&keys=$keys}"
  chromium --headless=new --no-sandbox --enable-unsafe-swiftshader \
    --user-data-dir="$work/profile_$path" --enable-logging=stderr --v=0 --window-size=1100,900 \
    "http://127.0.0.1:$port/durnhold.html?$query" > "$work/browser_$path.log" 2>&1 &
  browser=$!
  deadline=$((SECONDS + budget))
  while ! all_grabbed && [ $SECONDS -lt $deadline ] && kill -0 "$browser" 2> /dev/null; do
    if grep -qs 'Uncaught\|The game stopped\|grab of .* failed' "$work/browser_$path.log"; then break; fi
    sleep 0.5
  done
  kill "$browser" 2> /dev/null || true
  wait "$browser" 2> /dev/null || true
  browser=""
  mv "$work/grab"/*.ppm "$work/web_$path"/ 2> /dev/null || true

  for name in "${wanted[@]}"; do
    if [ ! -f "$work/web_$path/$name" ]; then
      echo "$path $name: the page sent no picture; its console:"
      grep CONSOLE "$work/browser_$path.log" | grep -v 'GL Driver' | tail -10
      failed=1
      continue
    fi
    printf '%s %s: ' "$path" "$name"
    "$native/bin/dh_frame_diff" "$work/native_$path/$name" "$work/web_$path/$name" -level "$level" \
      -max-mean "$max_mean" -max-share "$max_share" -picture "$work/diff_$path/$name" || failed=1
  done
done
exit $failed
