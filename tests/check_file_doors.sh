#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when shipped code opens, creates or renames a path any other way than through the doors
# of files/ (files/reading.h: every outside file read; files/writing.h: every file a user keeps
# written). The calls looked for: fopen, freopen, open, openat, creat, mkstemp and its kin,
# rename and its kin, and the std::ifstream, std::ofstream and std::fstream types. Shipped code
# is every source of the programs and libraries that are installed: tests, benchmarks, fuzz
# targets, the shared test fixtures, the data generators, the sound library's reference
# generator (soundlib/doc, run by the build) and the tools for looking at the game are not. A call on something that is not a path (a descriptor from the door) does not match
# these names; comments and string literals are not read.
# Usage: check_file_doors.sh SOURCE_ROOT
set -euo pipefail
root=${1:?usage: check_file_doors.sh SOURCE_ROOT}
cd "$root"

shipped() {
    case $1 in
    files/*) return 1 ;; # the doors themselves
    */tests/* | */bench/* | */fuzz/* | */testing/* | */generate/* | soundlib/doc/* | game/tools/*) return 1 ;;
    tests/*) return 1 ;;
    *) return 0 ;;
    esac
}

calls='(^|[^A-Za-z0-9_>.:])(::|std::|fs::|std::filesystem::)?(fopen|freopen|fopen64|open|open64|openat|openat2|creat|mkstemp|mkstemps|mkostemp|mkostemps|rename|renameat|renameat2)[[:space:]]*\('
streams='(std::)?(ifstream|ofstream|fstream|basic_ifstream|basic_ofstream|basic_fstream)\b'

found=0
checked=0
while IFS= read -r file; do
    shipped "$file" || continue
    checked=$((checked + 1))
    # Line comments, block-comment lines and string literals out; line numbers kept.
    while IFS=: read -r line text; do
        echo "$file:$line: opens a path outside the doors of files/: $(echo "$text" | sed 's/^[[:space:]]*//')" >&2
        found=$((found + 1))
    done < <(sed -E 's://.*$::; s:^[[:space:]]*(/\*|\*).*$::; s/"([^"\\]|\\.)*"/""/g' "$file" |
        grep -nE "$calls|$streams" || true)
done < <(find . -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -printf '%P\n' | sort)

if [ "$checked" -eq 0 ]; then
    echo "no shipped sources under $root" >&2
    exit 1
fi
if [ "$found" -ne 0 ]; then
    echo "$found call(s) open a path outside the doors" >&2
    exit 1
fi
echo "$checked shipped files open paths only through the doors"
