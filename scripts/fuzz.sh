#!/usr/bin/env bash
# Builds the fuzz preset (Clang, libFuzzer, address + undefined-behaviour checks) and runs each
# target of fuzz/ for SECONDS, one run after another, from its corpus in fuzz/corpus/<target>.
#   scripts/fuzz.sh SECONDS [TARGET...]     every target, or only those named
# Prints one line a target to stdout: its executions and coverage, or where the crash input went
# (fuzz/crashes/<target>-crash-*). Exits non-zero when any target crashed, leaked, ran out of
# memory or time. New inputs a run finds go to build/fuzz/corpus/<target>, not into the repo.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for f in fuzz/*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >&2

# Limits of every run: an input may take 25 s and the process 2 GB.
common=(-max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
unset DISPLAY
export SDL_AUDIODRIVER=dummy

mkdir -p fuzz/crashes build/fuzz/logs
failed=0
for t in "${targets[@]}"; do
  bin=build/fuzz/fuzz/fuzz_$t
  if [ ! -x "$bin" ]; then
    echo "$t: no such target" >&2
    failed=1
    continue
  fi
  work=build/fuzz/corpus/$t
  log=build/fuzz/logs/$t.log
  mkdir -p "$work" "fuzz/corpus/$t"
  if "$bin" "${common[@]}" -artifact_prefix="fuzz/crashes/$t-" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    status=ok
  else
    status=FAILED
    failed=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  line="$t: $status, ${runs:-?} executions, coverage ${cov:-?} edges, ${ft:-?} features in ${seconds} s"
  if [ $status != ok ]; then
    artifact=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -1)
    line+=" (${artifact:-see $log}; log $log)"
  fi
  echo "$line"
done
exit $failed
