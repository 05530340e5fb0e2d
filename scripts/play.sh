#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game:
#   scripts/play.sh --scene Main
#   scripts/play.sh --headless --scene Main --bot --report json > report.json
# What the installing and the build print goes to stderr: stdout is the game's alone.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
cmake --preset release >&2
cmake --build --preset release --target holeshot >&2
exec ./build/release/holeshot "$@"
