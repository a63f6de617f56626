#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the four Debian packages as `make package` does and holds them to lintian: no error and
# no warning (the few overridden in the packages name their reason), and each one holds its
# copyright file.
# Usage: lintian_packages.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
cd "$build" || exit 1
rm -f ./*.deb
cpack -G DEB >cpack.log 2>&1 || { tail -20 cpack.log; echo "FAIL: cpack"; exit 1; }
debs=(durnhold_*.deb wavecrate_*.deb libzelvo3_*.deb libzelvo-dev_*.deb)
for deb in "${debs[@]}"; do
    [ -f "$deb" ] || { echo "FAIL: no $deb"; exit 1; }
    package=$(dpkg-deb -f "$deb" Package)
    dpkg-deb -c "$deb" | grep "./usr/share/doc/$package/copyright$" >/dev/null ||
        { echo "FAIL: $deb has no copyright file"; exit 1; }
done
# lintian leaves scratch files of its own behind: give it a folder that goes with the test.
scratch=$(mktemp -d)
TMPDIR=$scratch lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}"
code=$?
rm -rf "$scratch"
echo "lintian on ${debs[*]}: exit code $code"
exit $code
