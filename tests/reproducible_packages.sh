#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The packages of this build made again by a packager's build (-DBUILD_TESTING=OFF, only what
# the packages hold) of the same source files (tracked and new ones), in another folder,
# later: every .deb file is the same, byte for byte (the demos, recorded by any build,
# included). The build folder's .deb files are the ones lintian_packages made. The second build
# compiles everything the packages hold once more: objects of the first build are not reused,
# so a path that reaches them is found. A compiler launcher the build was configured with
# (ccache) is used again; the second tree's folder stays the same from run to run, so a cache
# serves the runs after the first.
# Usage: reproducible_packages.sh BUILD_DIR SOURCE_DIR
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
started=$(date +%s)
cache() { # the build's cached value of a variable
    sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt" | head -1
}

debs=("$build"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no .deb files in $build"; exit 1; }
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && [ -e "$source/.git" ]; then
    # What the build's packages took (cmake/cpack_reproducible.cmake.in); without the history
    # both builds take the changelog's date.
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) && export SOURCE_DATE_EPOCH
fi

# A folder of another name and length, beside nothing of the first build's.
work=$build/reproducible-packages
copy=$work/second-tree-elsewhere
trap 'rm -rf "$work"' EXIT
rm -rf "$work"
mkdir -p "$copy"
(cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$copy") ||
    { echo "FAIL: cannot copy the tracked files"; exit 1; }

options=(-G "$(cache CMAKE_GENERATOR)" -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)")
for language in C CXX; do
    launcher=$(cache CMAKE_${language}_COMPILER_LAUNCHER)
    [ -n "$launcher" ] && options+=(-DCMAKE_${language}_COMPILER_LAUNCHER="$launcher")
done
{
    cmake -S "$copy" -B "$copy/build" "${options[@]}" &&
        cmake --build "$copy/build" --target dh_packaged_files &&
        (cd "$copy/build" && cpack -G DEB)
} >"$work.log" 2>&1 || { tail -30 "$work.log"; echo "FAIL: the second build"; exit 1; }

failures=0
for deb in "${debs[@]}"; do
    name=$(basename "$deb")
    if cmp -s "$deb" "$copy/build/$name"; then
        echo "same: $name"
        continue
    fi
    echo "FAIL: $name differs"
    failures=$((failures + 1))
    [ -f "$copy/build/$name" ] || continue
    diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$copy/build/$name") | head -10
    dpkg-deb -R "$deb" "$work/one" && dpkg-deb -R "$copy/build/$name" "$work/two" &&
        diff -rq "$work/one" "$work/two" | head -10
    rm -rf "$work/one" "$work/two"
done
[ "$(ls "$copy"/build/*.deb | wc -l)" -eq ${#debs[@]} ] ||
    { echo "FAIL: the second build made other packages"; failures=$((failures + 1)); }
echo "second build and packages: $(($(date +%s) - started)) seconds"
[ $failures -eq 0 ] && echo "the packages of both builds are byte for byte the same"
[ $failures -eq 0 ]
