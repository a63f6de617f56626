#!/usr/bin/env bash
# Fails when a game folder includes a header of a folder at its own level or above. The layers,
# lowest first (folders on one line are side by side and may not include each other):
#   platform  game/sound
#   game/image
#   game/world
#   game/render  game/lightmap
#   game/play
#   game/level  game/overlay
#   game/shell
#   game/tools
# Tests, benchmarks and fuzz targets are programs on top of their folder and are not checked.
# Usage: check_layers.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: check_layers.sh SOURCE_ROOT}

rank_of() {
    case $1 in
    platform | game/sound) echo 0 ;;
    game/image) echo 1 ;;
    game/world) echo 2 ;;
    game/render | game/lightmap) echo 3 ;;
    game/play) echo 4 ;;
    game/level | game/overlay) echo 5 ;;
    game/shell) echo 6 ;;
    game/tools) echo 7 ;;
    *) echo "" ;;
    esac
}

# The layer folder of a path relative to the root: platform or game/NAME.
folder_of() {
    case $1 in
    platform/*) echo platform ;;
    game/*/*) echo "$1" | cut -d/ -f1-2 ;;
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
        [ -n "$to" ] && [ "$to" != "$from" ] || continue
        to_rank=$(rank_of "$to")
        if [ -z "$to_rank" ] || [ "$to_rank" -ge "$from_rank" ]; then
            echo "$file:$line: $from includes $included (not below it)" >&2
            failures=$((failures + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" |
        sed -E 's/^([0-9]+):.*"([^"]+)".*/\1:\2/')
done < <(
    if [ -d platform ]; then find platform -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \); fi
    if [ -d game ]; then
        find game -type f \( -name '*.cpp' -o -name '*.h' \) \
            -not -path '*/tests/*' -not -path '*/bench/*' -not -path '*/fuzz/*'
    fi | sort)

if [ "$checked" -eq 0 ]; then
    echo "no game sources under $root" >&2
    exit 1
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures include(s) against the layer order" >&2
    exit 1
fi
echo "$checked files include only lower layers"
