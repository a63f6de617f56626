#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Replays a shipped demo in the web build, in headless Chromium against a server on 127.0.0.1,
# and compares the page's summary line with the native game's line for the same demo.
# Usage: web_demo.sh WEB_BUILD NATIVE_BUILD DEMO [SECONDS]
#   WEB_BUILD     the folder make web fills (durnhold.html, .js, .wasm, .data)
#   NATIVE_BUILD  a native build tree: its durnhold replays the demo for the line to match
#   DEMO          a demo name under demos/ (tour.dem, watch.dem)
# Exit codes: 0 the lines agree, 1 they differ or the page never ended the demo, 77 no web
# build or no browser (the test is skipped).
set -euo pipefail
web=$1 native=$2 demo=$3 budget=${4:-900}
[ -f "$web/durnhold.html" ] && [ -f "$web/durnhold.wasm" ] || { echo "no web build in $web"; exit 77; }
command -v chromium > /dev/null || { echo "no chromium"; exit 77; }
work=$(mktemp -d)
server="" browser=""
finish() {
  [ -n "$browser" ] && kill "$browser" 2> /dev/null || true
  [ -n "$server" ] && kill "$server" 2> /dev/null || true
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The native line, from the game's own replay (as fast as it draws; the line is the same), unless
# NATIVE_LINE gives it (a line measured in the same tree a moment ago).
native_line=${NATIVE_LINE:-$(cd "$native/run" && "$native/bin/durnhold" -timedemo "demos/$demo" \
  2> /dev/null | grep '^demo: ' || true)}
[ -n "$native_line" ] || { echo "the native game gave no summary line for $demo"; exit 1; }

# A server on 127.0.0.1 at a port the system chooses; it says which on its first line.
python3 -u -c '
import functools, http.server, sys
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
handler = functools.partial(Quiet, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
print(server.server_address[1], flush=True)
server.serve_forever()
' "$web" > "$work/port" &
server=$!
# Waits for the first line while the server lives, however slow its start on a busy machine.
until [ -s "$work/port" ] || ! kill -0 "$server" 2> /dev/null; do sleep 0.1; done
port=$(head -1 "$work/port")
[ -n "$port" ] || { echo "the server did not start"; exit 1; }

chromium --headless=new --no-sandbox --enable-unsafe-swiftshader --user-data-dir="$work/profile" \
  --enable-logging=stderr --v=0 --window-size=1100,900 \
  "http://127.0.0.1:$port/durnhold.html?timedemo=$demo" > "$work/browser.log" 2>&1 &
browser=$!
# The page writes the line to the console when the replay ends.
web_line=""
deadline=$((SECONDS + budget))
while [ $SECONDS -lt $deadline ] && kill -0 "$browser" 2> /dev/null; do
  web_line=$(grep -so '"demo: [^"]*"' "$work/browser.log" | head -1 | tr -d '"' || true)
  [ -n "$web_line" ] && break
  if grep -qs 'Uncaught\|The game stopped' "$work/browser.log"; then break; fi
  sleep 1
done
echo "native: $native_line"
echo "web:    ${web_line:-(none)}"
grep -o '"timedemo: [^"]*"' "$work/browser.log" | tr -d '"' || true
if [ -z "$web_line" ]; then
  echo "the page did not end the demo; its console:"
  grep CONSOLE "$work/browser.log" | grep -v 'GL Driver' | tail -20
  exit 1
fi
[ "$web_line" = "$native_line" ]
