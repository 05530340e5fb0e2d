#!/usr/bin/env bash
# Installs the Debian packages Holeshot needs to build, test and run. Idempotent: only
# missing packages are installed. Works as root; uses sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git python3
  libsdl2-dev libbox2d-dev libbullet-dev libsqlite3-dev libglm-dev libstb-dev
  libfontconfig-dev fonts-dejavu-core nlohmann-json3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  xvfb xauth
  # The Debian package and the checks of what it installs.
  dpkg-dev file lintian desktop-file-utils appstream
  # The Clang build and the fuzzers: libclang-rt-14-dev holds the libFuzzer runtime.
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present" >&2
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq >&2
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
