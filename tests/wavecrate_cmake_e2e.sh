#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A game project that builds its banks with find_package(wavecrate) and wavecrate_add_bank(),
# against an installed tree: `cmake --install` into a temporary DESTDIR, or (debs) the wavecrate
# and libzelvo3 packages of the build folder unpacked. Under Ninja and the Makefile generator,
# from a build folder far from the project: the first build makes both banks, a second does
# nothing, a touched source rebuilds exactly its own bank (also one that only the list file
# names), and a newer program rebuilds both.
# Usage: wavecrate_cmake_e2e.sh BUILD_DIR [debs]
set -u
build=$(cd "$1" && pwd)
from=${2:-install}
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

stage=$tmp/stage
if [ "$from" = debs ]; then
    for package in wavecrate libzelvo3; do
        deb=$(ls "$build"/${package}_*.deb 2>/dev/null | head -1)
        [ -n "$deb" ] || { echo "FAIL: no ${package}_*.deb in $build"; exit 1; }
        dpkg-deb -x "$deb" "$stage" || { echo "FAIL: dpkg-deb -x $deb"; exit 1; }
    done
else
    DESTDIR=$stage cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
        { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
fi
usr=$stage/usr
wvctool=$usr/bin/wvctool

mkdir -p "$tmp/home"
export HOME=$tmp/home XDG_CACHE_HOME=$tmp/home/cache XDG_CONFIG_HOME=$tmp/home/config
unset DISPLAY

# The project: bank alpha from two sources named in the CMake file (PS2 VAG), bank beta from a
# list file in a folder of its own (GameCube DSP ADPCM, with its debug text and a header of
# another name).
project=$tmp/game
mkdir -p "$project/sounds/beta"
sox -R -n -r 22050 -b 16 -c 1 "$project/sounds/a1.wav" synth 0.3 sine 440 2>/dev/null
sox -R -n -r 22050 -b 16 -c 1 "$project/sounds/a2.wav" synth 0.2 sine 660 2>/dev/null
sox -R -n -r 22050 -b 16 -c 1 "$project/sounds/beta/b1.wav" synth 0.3 square 220 2>/dev/null
sox -R -n -r 22050 -b 16 -c 1 "$project/sounds/beta/b2.wav" synth 0.2 sine 880 2>/dev/null
printf 'b1.wav\nb2.wav\n' >"$project/sounds/beta/beta.list"
cat >"$project/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.20)
project(game NONE)
find_package(wavecrate 1 REQUIRED)
wavecrate_add_bank(alpha SOURCES sounds/a1.wav sounds/a2.wav PLATFORM ps2 FORMAT vag
    OUTPUT banks)
wavecrate_add_bank(beta LIST sounds/beta/beta.list PLATFORM gc FORMAT gcadpcm OUTPUT banks
    HEADER beta_samples.h OPTIONS -j 2)
file(WRITE ${CMAKE_BINARY_DIR}/outputs.txt "${alpha_OUTPUTS};${beta_OUTPUTS}")
PROJECT

# The banks whose build ran in the log.
built() {
    grep -o 'Building WVC bank [a-z]*' "$1" | sed 's/.* //' | sort | tr '\n' ' '
}
stamp() {
    stat -c %Y.%y "$@" 2>/dev/null
}

for generator in Ninja "Unix Makefiles"; do
    out=$tmp/build-${generator// /-}/deep/folder
    log=$tmp/log
    cmake -S "$project" -B "$out" -G "$generator" -DCMAKE_PREFIX_PATH="$usr" >"$log" 2>&1 ||
        { fail "$generator: configure: $(tail -5 "$log")"; continue; }
    step() { # name, expected banks
        cmake --build "$out" >"$log" 2>&1 || { fail "$generator, $1: build: $(tail -5 "$log")"; return; }
        [ "$(built "$log")" = "$2" ] || fail "$generator, $1: built '$(built "$log")', expected '$2'"
    }
    step "first build" "alpha beta "
    banks=$out/banks
    for bank in alpha beta; do
        header=$banks/$bank.h
        "$wvctool" verify "$banks/$bank.wvc" "$header" >/dev/null || fail "$generator: $bank does not verify"
    done
    [ -f "$banks/beta.txt" ] || fail "$generator: no debug text beta.txt"
    cmp -s "$banks/beta.h" "$banks/beta_samples.h" || fail "$generator: beta_samples.h is not beta.h"
    [ "$(cat "$out/outputs.txt")" = "$banks/alpha.wvc;$banks/alpha.h;$banks/beta.wvc;$banks/beta.h;$banks/beta.txt;$banks/beta_samples.h" ] ||
        fail "$generator: outputs named: $(cat "$out/outputs.txt")"

    step "second build" ""
    [ "$generator" != Ninja ] || grep -q "no work to do" "$log" || fail "Ninja, second build: $(cat "$log")"

    before=$(stamp "$banks/beta.wvc")
    touch "$project/sounds/a1.wav"
    step "a1.wav touched" "alpha "
    [ "$(stamp "$banks/beta.wvc")" = "$before" ] || fail "$generator: beta.wvc changed with a1.wav"
    step "after alpha" ""

    before=$(stamp "$banks/alpha.wvc")
    touch "$project/sounds/beta/b2.wav" # named only by the list file
    step "b2.wav touched" "beta "
    [ "$(stamp "$banks/alpha.wvc")" = "$before" ] || fail "$generator: alpha.wvc changed with b2.wav"
    step "after beta" ""

    printf 'b2.wav\nb1.wav\n' >"$project/sounds/beta/beta.list"
    step "the list changed" "beta "
    "$wvctool" info "$banks/beta.wvc" | grep -q ' 0  *b2\.wav' || fail "$generator: the list's order is not the bank's"
    printf 'b1.wav\nb2.wav\n' >"$project/sounds/beta/beta.list"

    chmod u+w "$usr/bin" "$usr/bin/wavecrate"
    touch "$usr/bin/wavecrate"
    step "a newer program" "alpha beta "
    step "last build" ""
done

[ $failures -eq 0 ] && echo "wavecrate_add_bank against the $from tree: all checks passed"
[ $failures -eq 0 ]
