#!/bin/bash
# SPDX-License-Identifier: MIT
# Fails, naming the files, when a tracked C++ file differs from what `make format` would make of
# it (.clang-format). Run from anywhere inside the checkout.
set -u
cd "$(dirname "$0")/.." || exit 2
files=$(git ls-files '*.cpp' '*.h')
bad=$(echo "$files" | xargs clang-format --dry-run 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
    echo "not formatted (make format fixes them):"
    echo "$bad"
    exit 1
fi
echo "$(echo "$files" | wc -l) files formatted"
