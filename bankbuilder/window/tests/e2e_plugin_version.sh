#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End to end: the window plug-in is checked before it runs. wavecrate beside a plug-in built for
# another version of its table, and beside a library that is no window plug-in at all, says why
# it cannot open its window: without a command line it ends with 1; with one it builds from the
# console, the same bank as a run without the window. The program itself exports none of its
# functions to plug-ins. Run under scripts/with-xvfb.sh: with a display the window is wanted.
# Usage: e2e_plugin_version.sh <wavecrate> <plug-in of another version> <library with no window>
set -u
wavecrate=$(realpath "$1")
plugins=(other nowindow)
declare -A library=([other]=$(realpath "$2") [nowindow]=$(realpath "$3"))
declare -A why=(
  [other]="is of version 999999 of the window plug-in, this wavecrate needs version "
  [nowindow]="is not a window of this version of wavecrate (it has no wavecrate_window_entry)")
work=$(realpath "$(mktemp -d)")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

[ -n "${DISPLAY:-}" ] || fail "no display: run under scripts/with-xvfb.sh"
# Nothing of the builder is exported: only the linker's own markers, the objects of the
# libraries the program uses that the linker copies into it (named with their version), and the
# standard library's templates that its shared library defines too (one copy for both, named
# with or without their return type), and in a sanitizer build the sanitizer's own options.
exported=$(nm -D --defined-only --with-symbol-versions "$wavecrate" | awk '{ print $NF }' |
  grep -v '@' | c++filt | grep -vE '^([a-z_:]+ )?std::' |
  grep -vE '^__(asan|ubsan|lsan|sanitizer)_' |
  grep -vxE '_IO_stdin_used|_edata|_end|__bss_start|_init|_fini')
[ -z "$exported" ] || fail "wavecrate exports: $exported"

mkdir -p "$work/src" "$work/cfg" "$work/cache"
for i in 1 2; do
  sox -R -r 22050 -c 1 -n -b 16 "$work/src/s$i.wav" synth 0.2 sine $((300 * i)) 2>/dev/null ||
    fail "sox"
done
export XDG_CONFIG_HOME=$work/cfg XDG_CACHE_HOME=$work/cache ZELVO_OUTPUT=null
# The copies below find the sound library and the encoders in the build's library folder.
LD_LIBRARY_PATH=$(realpath "$(dirname "$wavecrate")/../lib")${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
export LD_LIBRARY_PATH

"$wavecrate" -h -o "$work/reference.wvc" "$work/src" -p cross -f pcm 2>"$work/err.reference" ||
  fail "the reference build: $(cat "$work/err.reference")"

for plugin in "${plugins[@]}"; do
  # A copy of the program with the plug-in beside it, where it looks first.
  dir=$work/$plugin
  mkdir -p "$dir"
  cp "$wavecrate" "$dir/wavecrate"
  cp "${library[$plugin]}" "$dir/libwavecrate-window.so"
  said="wavecrate: cannot open the window: $dir/libwavecrate-window.so ${why[$plugin]}"

  timeout 120 "$dir/wavecrate" </dev/null >"$dir/out" 2>"$dir/err.blank"
  code=$?
  [ $code = 1 ] || fail "$plugin, no command line: exit code $code: $(cat "$dir/err.blank")"
  grep -qF "$said" "$dir/err.blank" || fail "$plugin, no command line: $(cat "$dir/err.blank")"

  timeout 120 "$dir/wavecrate" -o "$dir/bank.wvc" "$work/src" -p cross -f pcm </dev/null \
    >"$dir/out" 2>"$dir/err.build"
  code=$?
  [ $code = 0 ] || fail "$plugin, command line: exit code $code: $(cat "$dir/err.build")"
  grep -qF "$said" "$dir/err.build" && grep -qx "wavecrate: building without the window" \
    "$dir/err.build" || fail "$plugin, command line: $(cat "$dir/err.build")"
  cmp "$work/reference.wvc" "$dir/bank.wvc" || fail "$plugin: not the bank built without window"
done
echo "e2e plug-in version: all passed"
