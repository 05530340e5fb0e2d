#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite headless.
#   scripts/test.sh            release build
#   scripts/test.sh asan       address + undefined-behaviour sanitizers
#   scripts/test.sh tsan       thread sanitizer
#   CXX=clang++ CC=clang scripts/test.sh   release build with Clang, in build/clang
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-release}
# The GCC and Clang builds keep separate folders: a Clang release build is the clang preset.
case "${CXX:-}" in
  *clang*) if [ "$preset" = release ]; then preset=clang; fi ;;
esac
bash scripts/install-deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# Tests never need a display or a sound card.
unset DISPLAY
export SDL_AUDIODRIVER=dummy
# The sanitizers stop at the first fault and leave the system libraries' caches alone.
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --preset "$preset" -j "$(nproc)"
