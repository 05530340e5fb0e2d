#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game:
#   scripts/play.sh --scene Main
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target holeshot
exec ./build/release/holeshot "$@"
