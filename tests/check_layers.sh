#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a game folder includes a header of a folder at its own level or above, or when a
# CMake target of the game links a library of a layer above it. The layers, lowest first
# (folders on one line are side by side and may not include each other):
#   platform  game/sound
#   game/image  game/clock
#   game/world
#   game/play  game/lightmap
#   game/render
#   game/level  game/overlay
#   game/shell
#   game/tools
# Tests, benchmarks and fuzz targets (the folders tests/, bench/ and fuzz/ of a layer) stand on
# their layer's floor: they may include and link their own layer and the ones below it, like the
# layer's code. The fixture libraries in game/testing/LAYER stand on the floor of LAYER in the same
# way; only tests, benchmarks, fuzz targets and other fixtures use them.
# Usage: check_layers.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: check_layers.sh SOURCE_ROOT}

rank_of() {
    case $1 in
    platform | game/sound) echo 0 ;;
    game/image | game/clock) echo 1 ;;
    game/world) echo 2 ;;
    game/play | game/lightmap) echo 3 ;;
    game/render) echo 4 ;;
    game/level | game/overlay) echo 5 ;;
    game/shell) echo 6 ;;
    game/tools) echo 7 ;;
    *) echo "" ;;
    esac
}

# The layer folder of a path relative to the root: platform or game/NAME (game/testing/NAME
# stands for game/NAME).
folder_of() {
    case $1 in
    platform/*) echo platform ;;
    game/testing/*/*) echo "$1" | cut -d/ -f2,3 | sed 's|^testing/|game/|' ;;
    game/*/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "" ;;
    esac
}

# Whether a path is test code (a test, benchmark or fuzz target, a fixture of game/testing, a
# tool for looking at the game): only these may use the fixtures.
on_floor() {
    case $1 in
    game/testing/* | game/tools/* | */tests/* | */bench/* | */fuzz/*) return 0 ;;
    *) return 1 ;;
    esac
}

# The layer folder of a game library target, by name.
folder_of_library() {
    case $1 in
    dh_platform) echo platform ;;
    dh_sound) echo game/sound ;;
    dh_image | dh_image_codecs) echo game/image ;;
    dh_clock) echo game/clock ;;
    dh_testing_*) echo "game/${1#dh_testing_}" ;;
    dh_world | dh_play | dh_lightmap | dh_render | dh_level | dh_overlay | dh_shell)
        echo "game/${1#dh_}"
        ;;
    dh_frame_capture) echo game/tools ;;
    *) echo "" ;;
    esac
}

cd "$root"
failures=0
checked=0
while IFS= read -r file; do
    from=$(folder_of "$file")
    from_rank=$(rank_of "$from")
    if [ -z "$from_rank" ]; then
        echo "$file: folder $from has no layer" >&2
        failures=$((failures + 1))
        continue
    fi
    checked=$((checked + 1))
    while IFS=: read -r line included; do
        to=$(folder_of "$included")
        [ -n "$to" ] || continue
        # Fixtures serve test code only.
        if [[ $included == game/testing/* ]] && ! on_floor "$file"; then
            echo "$file:$line: $from includes the fixture $included" >&2
            failures=$((failures + 1))
            continue
        fi
        [ "$to" != "$from" ] || continue
        to_rank=$(rank_of "$to")
        if [ -z "$to_rank" ] || [ "$to_rank" -ge "$from_rank" ]; then
            echo "$file:$line: $from includes $included (not below it)" >&2
            failures=$((failures + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" |
        sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done < <(
    if [ -d platform ]; then find platform -type f \( -name '*.cpp' -o -name '*.h' \); fi
    if [ -d game ]; then find game -type f \( -name '*.cpp' -o -name '*.h' \); fi | sort)

if [ "$checked" -eq 0 ]; then
    echo "no game sources under $root" >&2
    exit 1
fi

# The link lines: every library named in target_link_libraries, or after LIBS in the test and
# fuzz helpers, of a CMakeLists.txt in a layer's folder: its own layer's libraries or lower ones.
link_failures=0
while IFS= read -r list; do
    dir=$(dirname "$list")
    from=$(folder_of "$dir/x")
    from_rank=$(rank_of "$from")
    [ -n "$from_rank" ] || continue
    # One statement per line: the file's text with newlines inside parentheses joined.
    while IFS= read -r statement; do
        statement=${statement#"${statement%%[![:space:]]*}"}
        case $statement in
        target_link_libraries\(*) target=$(echo "$statement" | sed -E 's/^[^(]*\(\s*([^ )]+).*/\1/')
            libs=$(echo "$statement" | sed -E 's/^[^(]*\(\s*[^ )]+//; s/\)\s*$//')
            ;;
        dh_add_test\(* | dh_add_fuzz\(*)
            target=$(echo "$statement" | sed -E 's/.*NAME\s+([^ )]+).*/\1/')
            libs=$(echo "$statement" | sed -E 's/.*\sLIBS\s+//; s/\s(SOURCES|LABELS|ENV|CORPUS|DICT)\s.*//; s/\)\s*$//')
            ;;
        *) continue ;;
        esac
        for lib in $libs; do
            to=$(folder_of_library "$lib")
            [ -n "$to" ] || continue
            [ "$to" != "$from" ] || continue
            to_rank=$(rank_of "$to")
            [ "$to_rank" -ge "$from_rank" ] || continue
            echo "$list: $target links $lib of $to (not below $from)" >&2
            link_failures=$((link_failures + 1))
        done
    done < <(awk '
        { line = $0; sub(/#.*/, "", line) }
        depth > 0 { text = text " " line }
        depth == 0 { text = line }
        { n = gsub(/\(/, "(", line); m = gsub(/\)/, ")", line); depth += n - m
          if (depth <= 0) { depth = 0; print text } }' "$list")
done < <(find platform game -name CMakeLists.txt 2>/dev/null | sort)

if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) against the layer order" >&2
fi
if [ "$link_failures" -ne 0 ]; then
    echo "$link_failures link(s) against the layer order" >&2
fi
if [ "$failures" -ne 0 ] || [ "$link_failures" -ne 0 ]; then exit 1; fi
echo "$checked files include only lower layers; the link lines agree"
