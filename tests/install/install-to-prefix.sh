#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed game there.
#   install-to-prefix.sh BUILD_DIR APP_ID
set -euo pipefail
here=$(dirname "$0")
prefix=$(mktemp -d "${TMPDIR:-/tmp}/holeshot-prefix-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" >/dev/null
bash "$here/check-installed.sh" "$prefix" "$2"
