#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when two units of a folder (a unit is NAME.h with NAME.cpp, in the folder or below it)
# include each other.
# Usage: check_include_pairs.sh SOURCE_ROOT FOLDER
set -euo pipefail
root=${1:?usage: check_include_pairs.sh SOURCE_ROOT FOLDER}
folder=${2:?usage: check_include_pairs.sh SOURCE_ROOT FOLDER}
cd "$root"

# "unit included-unit" for every include of the folder's own headers.
edges=$(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/tests/*' \
    -not -path '*/fuzz/*' -not -path '*/bench/*' | sort | while IFS= read -r file; do
    from=${file%.*}
    { grep -hE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' "$file" || true; } |
        sed -E 's/.*"([^"]+)".*/\1/' | while IFS= read -r included; do
        [[ $included == "$folder"/* ]] || continue
        to=${included%.*}
        if [ "$to" != "$from" ]; then echo "$from $to"; fi
    done
done | sort -u)

failures=0
units=0
while read -r from to; do
    [ -n "$from" ] || continue
    units=$((units + 1))
    if grep -qxF "$to $from" <<<"$edges" && [[ $from < $to ]]; then
        echo "$from and $to include each other" >&2
        failures=$((failures + 1))
    fi
done <<<"$edges"
if [ "$failures" -ne 0 ]; then exit 1; fi
echo "$units includes between the units of $folder, none both ways"
