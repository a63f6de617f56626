#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# For packagers: builds the Debian packages of the source tree twice, as a packager builds them
# (-DBUILD_TESTING=OFF), in two folders of different names and lengths and at two different
# times, and compares the .deb files byte for byte. When they differ it says which packages, and
# which files in them, differ.
#   scripts/reproducible-debs.sh [WORK_DIR]     (default: a temporary folder, removed after)
# The source files (tracked ones and new ones git does not ignore) are copied as they are in the
# working tree, changes not committed included; SOURCE_DATE_EPOCH is the environment's, else the
# time of the commit checked out. CMAKE_CXX_COMPILER_LAUNCHER and the like in the environment
# reach both builds as CMake reads them.
# Exit code 0 when every package is the same in both builds, 1 when not, 2 when a build fails.
set -u
source=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -ge 1 ]; then
    work=$1
    mkdir -p "$work" && work=$(cd "$work" && pwd)
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$source" log -1 --format=%ct) || exit 2
fi
export SOURCE_DATE_EPOCH
umask 022
generator=Ninja
command -v ninja >/dev/null || generator="Unix Makefiles"

# build NAME FOLDER: the source files copied into FOLDER/src, built in FOLDER/build.
build() {
    local folder=$work/$2
    rm -rf "$folder"
    mkdir -p "$folder/src"
    (cd "$source" && git ls-files -z --cached --others --exclude-standard | xargs -0 cp --parents -t "$folder/src") || return 2
    echo "$1 build in $folder ($(date -u +%H:%M:%S))"
    {
        cmake -S "$folder/src" -B "$folder/build" -G "$generator" -DBUILD_TESTING=OFF &&
            cmake --build "$folder/build" -j "$(nproc)" &&
            (cd "$folder/build" && cpack -G DEB)
    } >"$folder.log" 2>&1 || { tail -30 "$folder.log"; echo "the $1 build failed: $folder.log"; return 2; }
}

build first a || exit 2
build second another-folder/with-a-longer-name || exit 2

first=$work/a/build
second=$work/another-folder/with-a-longer-name/build
status=0
for deb in "$first"/*.deb; do
    name=$(basename "$deb")
    if [ ! -f "$second/$name" ]; then
        echo "DIFFERS: $name is missing from the second build"
        status=1
    elif cmp -s "$deb" "$second/$name"; then
        echo "same: $name ($(sha256sum <"$deb" | cut -c1-16))"
    else
        echo "DIFFERS: $name"
        status=1
        # What differs: the archive's members, then the files inside.
        for side in one two; do
            mkdir -p "$work/diff/$side"
        done
        dpkg-deb -R "$deb" "$work/diff/one/${name%.deb}"
        dpkg-deb -R "$second/$name" "$work/diff/two/${name%.deb}"
        diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$second/$name") | head -20
        diff -rq "$work/diff/one/${name%.deb}" "$work/diff/two/${name%.deb}" | head -20
    fi
done
[ "$(ls "$first"/*.deb | wc -l)" -eq "$(ls "$second"/*.deb | wc -l)" ] ||
    { echo "DIFFERS: not the same number of packages"; status=1; }
[ $status -eq 0 ] && echo "the packages of both builds are byte for byte the same"
exit $status
