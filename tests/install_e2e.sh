#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed programs, as a user finds them: `cmake --install` into a temporary DESTDIR, the
# tree made read-only, then everything started from / with HOME and the XDG folders in an empty
# temporary folder. The game replays its installed demo without computing or caching a
# lightmap; the builder makes PS2 and GameCube banks with its installed plug-ins (and a bank
# through its window, a plug-in too); a C program is
# built with pkg-config against the staged development files; every installed ELF file is free
# of build and source paths, and the sound library exports only its interface.
# Usage: install_e2e.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
xvfb="$source/scripts/with-xvfb.sh"
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
stage=$tmp/stage
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
usr=$stage/usr
libdir=$(dirname "$(find "$usr/lib" -name 'libzelvo.so.*' -type f | head -1)")
chmod -R a-w "$stage"

mkdir -p "$tmp/home"
export HOME=$tmp/home ZELVO_OUTPUT=null
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME
cd /

# --help and --version of the three programs, without a display.
for program in "$usr/games/durnhold" "$usr/bin/wavecrate" "$usr/bin/wvctool"; do
    for option in --help --version; do
        out=$(env -u DISPLAY "$program" "$option" 2>&1)
        [ $? -eq 0 ] && [ -n "$out" ] || fail "$(basename "$program") $option: $out"
    done
done
env -u DISPLAY "$usr/games/durnhold" --version | grep -qx "durnhold [0-9.]*" ||
    fail "durnhold --version"

# The installed demo, replayed from /: its summary line, exit 0, no lightmap or cache message.
demo=$usr/share/games/durnhold/demos/watch.dem
XVFB_SCREEN=640x480x24 bash "$xvfb" "$usr/games/durnhold" -playdemo "$demo" \
    >"$tmp/play.out" 2>"$tmp/play.err"
code=$?
[ $code -eq 0 ] || fail "durnhold -playdemo exit code $code"
grep -Eq '(won|dead|playing)$' "$tmp/play.out" || fail "no summary line: $(cat "$tmp/play.out")"
if grep -Eiq 'lightmap|unable to load|cannot write|cache' "$tmp/play.err"; then
    fail "lightmap or cache message:"
    grep -Ei 'lightmap|unable to load|cannot write|cache' "$tmp/play.err" | head -5
fi
[ -z "$(ls -A "$HOME")" ] || fail "the replay left files in HOME: $(cd "$HOME" && find . | head)"

# A copy of the tree with one shipped lightmap missing, the user's own configuration and a demo
# named relative to the working directory: the lightmap is computed once into the user's cache
# and read from there the next time.
cp -r "$stage" "$tmp/copy" && chmod -R u+w "$tmp/copy"
rm "$tmp/copy/usr/share/games/durnhold/data/lm_boden1.tga"
# The second run starts in a folder with a configuration of its own, which wins.
mkdir -p "$HOME/.config/durnhold" "$tmp/work1" "$tmp/work2"
echo "GameModeString 640x480:24" >"$HOME/.config/durnhold/dnh_config.cfg"
echo "GameModeString 800x600:24" >"$tmp/work2/dnh_config.cfg"
cp "$demo" "$tmp/work1/mine.dem"
cp "$demo" "$tmp/work2/mine.dem"
for run in 1 2; do
    mode=640x480:24
    [ $run -eq 2 ] && mode=800x600:24
    (cd "$tmp/work$run" && XVFB_SCREEN=640x480x24 bash "$xvfb" "$tmp/copy/usr/games/durnhold" \
        -playdemo mine.dem >"$tmp/copy.out" 2>"$tmp/copy.err")
    code=$?
    [ $code -eq 0 ] || fail "copied tree, run $run: exit code $code: $(tail -3 "$tmp/copy.err")"
    grep -q "GameModeString: $mode" "$tmp/copy.err" || fail "run $run: not the configuration $mode"
    built=$(grep -c 'Building Lightmap for "boden1" 100%' "$tmp/copy.err")
    [ "$built" -eq $((2 - run)) ] || fail "run $run: boden1 built $built times"
    grep -Eiq 'unable to load|cannot write' "$tmp/copy.err" && fail "run $run: $(cat "$tmp/copy.err")"
done
[ -f "$HOME/.cache/durnhold/lm_boden1.tga" ] || fail "no lm_boden1.tga in the user's cache"
cmp -s "$HOME/.cache/durnhold/lm_boden1.tga" "$usr/share/games/durnhold/data/lm_boden1.tga" ||
    fail "the computed lightmap differs from the shipped one"

# Without HOME and with a relative XDG_CACHE_HOME there is no cache folder of the user's: the
# missing lightmap is computed, nothing is written into the data folder (the copy is writable, as
# an installed tree is to root) nor under the working folder, and nothing is said about it.
(cd "$tmp/work1" && env -u HOME XDG_CACHE_HOME=cache XVFB_SCREEN=640x480x24 bash "$xvfb" \
    "$tmp/copy/usr/games/durnhold" -playdemo mine.dem >"$tmp/copy.out" 2>"$tmp/copy.err")
code=$?
[ $code -eq 0 ] || fail "no cache folder: exit code $code: $(tail -3 "$tmp/copy.err")"
grep -q 'Building Lightmap for "boden1" 100%' "$tmp/copy.err" || fail "no cache folder: not built"
grep -Eiq 'unable to load|cannot write' "$tmp/copy.err" && fail "no cache folder: $(cat "$tmp/copy.err")"
[ -e "$tmp/copy/usr/share/games/durnhold/data/lm_boden1.tga" ] &&
    fail "no cache folder: a lightmap was written into the installed data folder"
[ -e "$tmp/work1/cache" ] && fail "no cache folder: a cache was made under the working folder"

# No configuration anywhere: the binary alone in an empty folder fails as it always did.
rm -rf "$HOME/.config"
mkdir -p "$tmp/alone/bin" "$tmp/empty"
cp "$usr/games/durnhold" "$tmp/alone/bin/"
err=$(cd "$tmp/empty" && LD_LIBRARY_PATH=$libdir XVFB_SCREEN=640x480x24 bash "$xvfb" \
    "$tmp/alone/bin/durnhold" 2>&1 >/dev/null)
code=$?
[ $code -eq 1 ] || fail "no configuration: exit code $code"
echo "$err" | grep -qx 'ERROR: cannot open configuration file "dnh_config.cfg"' ||
    fail "no configuration: $err"

# The builder with its installed plug-ins: a PS2 VAG bank and a GameCube DSP ADPCM bank.
mkdir -p "$tmp/sounds" "$tmp/banks"
sox -R -n -r 22050 -b 16 -c 1 "$tmp/sounds/tone.wav" synth 0.5 sine 440 2>/dev/null
sox -R -n -r 22050 -b 16 -c 1 "$tmp/sounds/noise.wav" synth 0.3 whitenoise vol 0.3 2>/dev/null
for target in "ps2 vag" "gc gcadpcm"; do
    set -- $target
    env -u DISPLAY "$usr/bin/wavecrate" -o "$tmp/banks/$1.wvc" "$tmp/sounds" -p "$1" -f "$2" -h \
        >"$tmp/wc.out" 2>&1 || fail "wavecrate -p $1 -f $2: $(cat "$tmp/wc.out")"
    "$usr/bin/wvctool" verify "$tmp/banks/$1.wvc" >/dev/null || fail "wvctool verify $1 bank"
    "$usr/bin/wvctool" info "$tmp/banks/$1.wvc" | grep -q "2 samples" || fail "$1 bank samples"
done

# The same through the window, which the program opens from its installed plug-in: driven by
# the command line, it builds at once and closes.
XVFB_SCREEN=1024x768x24 bash "$xvfb" "$usr/bin/wavecrate" -o "$tmp/banks/window.wvc" \
    "$tmp/sounds" -p ps2 -f vag >"$tmp/wc.out" 2>&1 ||
    fail "wavecrate through its window: $(cat "$tmp/wc.out")"
"$usr/bin/wvctool" verify "$tmp/banks/window.wvc" >/dev/null || fail "wvctool verify window bank"

# A C program against the staged development files, through pkg-config.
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
export PKG_CONFIG_PATH=$libdir/pkgconfig
cc -o "$tmp/use_zelvo" "$tmp/use_zelvo.c" $(pkg-config --cflags --libs zelvo) ||
    fail "C program against zelvo.pc"
out=$(LD_LIBRARY_PATH=$libdir "$tmp/use_zelvo")
[ "$out" = "zelvo 3.71" ] || fail "C program: $out"

# The same program through the CMake package zelvo::zelvo.
mkdir -p "$tmp/cmake_use"
cp "$tmp/use_zelvo.c" "$tmp/cmake_use/"
cat >"$tmp/cmake_use/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.16)
project(use_zelvo C)
find_package(zelvo 3 REQUIRED)
add_executable(use_zelvo use_zelvo.c)
target_link_libraries(use_zelvo PRIVATE zelvo::zelvo)
PROJECT
(cmake -S "$tmp/cmake_use" -B "$tmp/cmake_use/build" -DCMAKE_PREFIX_PATH="$usr" &&
    cmake --build "$tmp/cmake_use/build") >"$tmp/cmake_use.log" 2>&1 ||
    fail "CMake package: $(tail -5 "$tmp/cmake_use.log")"
out=$(LD_LIBRARY_PATH=$libdir "$tmp/cmake_use/build/use_zelvo")
[ "$out" = "zelvo 3.71" ] || fail "C program through the CMake package: $out"

# No build or source path in any installed ELF file; the library exports its interface only.
while IFS= read -r -d '' file; do
    head -c 4 "$file" | grep -q "ELF" || continue
    if readelf -d "$file" | grep -Fq -e "$build" -e "$source"; then
        fail "$file names the build or source tree: $(readelf -d "$file" | grep -F -e "$build" -e "$source")"
    fi
done < <(find "$stage" -type f -print0)
# Besides the calls, only the names of the version nodes (ZELVO_3); every call carries one.
extra=$(nm -D --defined-only "$libdir"/libzelvo.so.* | awk '{print $3}' |
    grep -Ev '^(ZVOICE_|ZTUNE_)' | grep -Ev '^ZELVO_[0-9]+$')
[ -z "$extra" ] || fail "libzelvo exports more than its interface: $(echo $extra | head -c 300)"
unversioned=$(nm -D --defined-only --with-symbol-versions "$libdir"/libzelvo.so.* | awk '{print $3}' |
    grep -E '^(ZVOICE_|ZTUNE_)' | grep -Ev '@@ZELVO_[0-9]+$')
[ -z "$unversioned" ] || fail "libzelvo exports calls without a version node: $(echo $unversioned | head -c 300)"

# Man pages, desktop entries and AppStream metainfo as installed.
for page in "$usr"/share/man/man*/*.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
[ "$(ls "$usr"/share/man/man*/*.gz | wc -l)" -eq 3 ] || fail "not three man pages"
desktop-file-validate "$usr"/share/applications/*.desktop || fail "desktop-file-validate"
# Each entry starts its program by the full path the install gave it, on the path or not.
for entry in Durnhold:/usr/games/durnhold Wavecrate:/usr/bin/wavecrate; do
    exec_line=$(grep '^Exec=' "$usr/share/applications/org.durnhold.${entry%%:*}.desktop")
    [ "$exec_line" = "Exec=${entry#*:}" ] || fail "${entry%%:*} desktop entry: $exec_line"
done
appstreamcli validate --no-net "$usr"/share/metainfo/*.xml >"$tmp/as.log" 2>&1 ||
    fail "appstreamcli: $(cat "$tmp/as.log")"

# Bash completion where bash-completion looks, one function per program.
for program in durnhold wavecrate wvctool; do
    file=$usr/share/bash-completion/completions/$program
    bash -c "source '$file' && complete -p $program" 2>/dev/null | grep -q "_$program $program$" ||
        fail "no bash completion for $program"
done
bash -c "source '$usr/share/bash-completion/completions/wvctool'
    COMP_WORDS=(wvctool in); COMP_CWORD=1; _wvctool; echo \${COMPREPLY[*]}" | grep -qx info ||
    fail "wvctool completion does not complete 'in' to 'info'"

[ $failures -eq 0 ] && echo "installed tree: all checks passed"
[ $failures -eq 0 ]
