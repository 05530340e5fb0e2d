#!/usr/bin/env bash
# Builds the Debian package of the release build and checks it: lintian on the package,
# desktop-file-validate and appstreamcli validate on what it installs. The package is written
# to build/package/; its path is the one line on stdout, everything else goes to stderr.
#   scripts/package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake --preset release >&2
cmake --build --preset release -j "${JOBS:-3}" --target holeshot holeshot_packaging >&2
rm -rf build/package
cpack --config build/release/CPackConfig.cmake -B build/package >&2
deb=$(ls build/package/holeshot_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root"/usr/share/applications/*.desktop >&2
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >&2
# Errors fail the package; warnings are shown for a person to judge.
lintian --fail-on error --display-info "$deb" >&2
echo "$deb"
