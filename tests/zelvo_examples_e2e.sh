#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What libzelvo-dev gives a developer, installed (`cmake --install` of the library and its
# development files into a temporary DESTDIR): the HTML reference names every call of the
# installed zelvo.h with its threads note, and the two examples build with their own CMake file
# against the installed tree, warning-free, and run with the null output. The reference's maker
# refuses a header whose call says nothing of its threads.
# Usage: zelvo_examples_e2e.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

stage=$tmp/stage
for component in lib dev; do
    DESTDIR=$stage cmake --install "$build" --prefix /usr --component $component \
        >>"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
done
usr=$stage/usr
doc=$usr/share/doc/libzelvo-dev
header=$usr/include/zelvo.h

# Every call of the installed header has its entry, and every entry its threads note.
page=$doc/html/zelvo.html
[ -f "$page" ] || { echo "FAIL: no $page"; exit 1; }
calls=$(sed -n 's/^ZELVO_API .* \**\([A-Z_a-z]*\)(.*/\1/p' "$header")
[ "$(echo "$calls" | wc -l)" -ge 20 ] || fail "only $(echo "$calls" | wc -l) calls found in zelvo.h"
for call in $calls; do
    grep -q "<h3 id=\"$call\">" "$page" || fail "the reference has no entry for $call"
done
entries=$(grep -c '<pre>' "$page")
notes=$(grep -c '<strong>Threads:</strong>' "$page")
[ "$entries" -eq "$notes" ] || fail "$entries entries, $notes threads notes"
grep -q 'id="ZVOICE_ERR_FILE_LOAD".*known format, but it does not decode' "$page" ||
    fail "the error codes' notes are not in the reference"

# The maker of the reference refuses a call without a threads note.
sed 's/Threads: \(under the library.s lock; waits until\)/\1/' "$header" >"$tmp/no_threads.h"
out=$("$build/bin/zelvo_make_reference" "$tmp/no_threads.h" 1 "$tmp/no.html" 2>&1)
[ $? -eq 1 ] && echo "$out" | grep -q 'ZVOICE_Close has no "Threads:" note' ||
    fail "a call without a threads note was taken: $out"

# The examples, from the installed folder, with their own CMake file.
cp -r "$doc/examples" "$tmp/examples"
(cmake -S "$tmp/examples" -B "$tmp/examples/build" -DCMAKE_PREFIX_PATH="$usr" \
    -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" && cmake --build "$tmp/examples/build") \
    >"$tmp/examples.log" 2>&1 || fail "the examples do not build: $(tail -20 "$tmp/examples.log")"
export ZELVO_OUTPUT=null
sox -R -n -r 22050 -b 16 -c 1 "$tmp/tone.wav" synth 0.25 sine 440 2>/dev/null
out=$("$tmp/examples/build/play_sample" "$tmp/tone.wav" 2>&1)
[ $? -eq 0 ] || fail "play_sample: $out"
echo "$out" | grep -qx "$tmp/tone.wav: 5512 frames at 22050 Hz, mono, 16 bits, on channel 0" ||
    fail "play_sample said: $out"
out=$("$tmp/examples/build/play_sample" "$tmp/none.wav" 2>&1)
[ $? -eq 1 ] && echo "$out" | grep -q "does not load (error 9)" || fail "play_sample on no file: $out"
out=$("$tmp/examples/build/fade_song" "$build/run/barbaria.mod" 0.2 2>&1)
[ $? -eq 0 ] && echo "$out" | grep -q "barbaria.mod: faded out and stopped" || fail "fade_song: $out"
out=$("$tmp/examples/build/fade_song" "$tmp/tone.wav" 0 2>&1)
[ $? -eq 1 ] && echo "$out" | grep -q "does not play (error 10)" || fail "fade_song on a WAV file: $out"

[ $failures -eq 0 ] && echo "libzelvo-dev's reference and examples: all checks passed"
[ $failures -eq 0 ]
