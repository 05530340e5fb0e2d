#!/usr/bin/env bash
# Makes the Debian package of the build, unpacks it with dpkg-deb -x into a temporary root and
# checks the game there. Skipped (exit 77) where dpkg-deb is missing.
#   unpacked-package.sh BUILD_DIR APP_ID
set -euo pipefail
here=$(dirname "$0")
if ! command -v dpkg-deb >/dev/null; then
  echo "unpacked-package: dpkg-deb is missing (scripts/install-deps.sh installs it); skipped" >&2
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/holeshot-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
cpack --config "$1/CPackConfig.cmake" -B "$work/out" >/dev/null
deb=$(ls "$work"/out/holeshot_*.deb)
dpkg-deb -x "$deb" "$work/root"
deps=$(dpkg-deb -f "$deb" Depends)
case "$deps" in *-dev*) echo "unpacked-package: a -dev package among the dependencies: $deps" >&2; exit 1 ;; esac
case "$deps" in *libsdl2*) ;; *) echo "unpacked-package: the dependencies lack the SDL runtime: $deps" >&2; exit 1 ;; esac
bash "$here/check-installed.sh" "$work/root/usr" "$2"
# Debian's games folder holds a link to the program, which finds its data from there too.
XDG_STATE_HOME="$work/state" SDL_AUDIODRIVER=dummy "$work/root/usr/games/holeshot" --headless --frames 10 \
  --report json --data-dir "$work/settings" >/dev/null
