#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What libzelvo-dev gives a developer, installed (`cmake --install` of the library and its
# development files into a temporary DESTDIR): the HTML reference names every call of the
# installed zelvo.h with its threads note, and the two examples build with their own CMake file
# against the installed tree, warning-free, and run with the null output. The reference's maker
# refuses a header whose call says nothing of its threads.
# With SOURCE_DIR, the same of the library configured with absolute install folders (prefix,
# library, include, program and data folders, as -DCMAKE_INSTALL_LIBDIR=/usr/lib64 gives them),
# built in BUILD_DIR/absolute-dirs: zelvo.pc and the CMake package name those folders, and once
# the staged tree is where they point, a C program builds against zelvo.pc and runs.
# Usage: zelvo_examples_e2e.sh BUILD_DIR [SOURCE_DIR]
set -u
build=$(cd "$1" && pwd)
songs=$build/run
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

stage=$tmp/stage
install_args=(--prefix /usr)
package_dir=()
usr=$stage/usr
if [ $# -ge 2 ]; then
    source=$(cd "$2" && pwd)
    absolute=$build/absolute-dirs
    # The absolute folders lie under root, where the staged tree is unpacked.
    root=$absolute/root
    prefix=$root/usr
    launchers=()
    command -v ccache >/dev/null &&
        launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    (cmake -S "$source" -B "$absolute/build" -G Ninja -DBUILD_TESTING=OFF "${launchers[@]}" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib64" \
        -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" -DCMAKE_INSTALL_BINDIR="$prefix/bin" \
        -DCMAKE_INSTALL_DATADIR="$prefix/share" &&
        cmake --build "$absolute/build" -j 2 --target zelvo zelvo_reference dh_dist_files) \
        >"$tmp/build.log" 2>&1 || { tail -30 "$tmp/build.log"; echo "FAIL: the build"; exit 1; }
    build=$absolute/build
    install_args=()
    usr=$stage$prefix
    # CMake looks in lib64 folders only on platforms that use them (not on Debian's): the
    # package's folder is named.
    package_dir=(-Dzelvo_DIR="$prefix/lib64/cmake/zelvo")
fi
for component in lib dev; do
    DESTDIR=$stage cmake --install "$build" "${install_args[@]}" --component $component \
        >>"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
done
if [ $# -ge 2 ]; then
    pc=$usr/lib64/pkgconfig/zelvo.pc
    [ -f "$pc" ] || { echo "FAIL: no $pc: $(cd "$stage" && find . -type f | head)"; exit 1; }
    for line in "prefix=$prefix" "includedir=$prefix/include" "libdir=$prefix/lib64"; do
        grep -qx "$line" "$pc" || fail "zelvo.pc has no line $line: $(cat "$pc")"
    done
    # The CMake package names the library where it is installed.
    targets=$(cat "$usr"/lib64/cmake/zelvo/zelvoTargets*.cmake)
    echo "$targets" | grep -qF "\"$prefix/lib64/libzelvo.so.3" ||
        fail "the CMake package does not name $prefix/lib64/libzelvo.so.3"
    echo "$targets" | grep -F "$prefix" | grep -q "$prefix/$prefix" &&
        fail "the CMake package joins a folder to the prefix twice"
    [ -f "$usr/lib64/cmake/zelvo/zelvoConfig.cmake" ] || fail "no zelvoConfig.cmake"
    # Unpacked where the folders point, as a package would be.
    rm -rf "$root" && mkdir -p "$root" && cp -a "$stage$root/." "$root/"
    usr=$prefix
    cat >"$tmp/use_zelvo.c" <<'PROGRAM'
#include <stdio.h>
#include <zelvo.h>
int main(void) {
    if (!ZVOICE_Init(44100, 8, 0)) return 1;
    printf("zelvo %.2f\n", ZVOICE_GetVersion());
    ZVOICE_Close();
    return 0;
}
PROGRAM
    flags=$(PKG_CONFIG_PATH=$usr/lib64/pkgconfig pkg-config --cflags --libs zelvo)
    cc -Wall -Wextra -Werror -o "$tmp/use_zelvo" "$tmp/use_zelvo.c" $flags ||
        fail "C program against zelvo.pc ($flags)"
    out=$(ZELVO_OUTPUT=null LD_LIBRARY_PATH=$usr/lib64 "$tmp/use_zelvo")
    [ "$out" = "zelvo 3.71" ] || fail "C program against zelvo.pc: $out"
fi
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
(cmake -S "$tmp/examples" -B "$tmp/examples/build" -DCMAKE_PREFIX_PATH="$usr" "${package_dir[@]}" \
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
out=$("$tmp/examples/build/fade_song" "$songs/barbaria.mod" 0.2 2>&1)
[ $? -eq 0 ] && echo "$out" | grep -q "barbaria.mod: faded out and stopped" || fail "fade_song: $out"
out=$("$tmp/examples/build/fade_song" "$tmp/tone.wav" 0 2>&1)
[ $? -eq 1 ] && echo "$out" | grep -q "does not play (error 10)" || fail "fade_song on a WAV file: $out"

[ $failures -eq 0 ] && echo "libzelvo-dev's reference and examples: all checks passed"
[ $failures -eq 0 ]
