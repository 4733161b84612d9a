#!/usr/bin/env bash
# usage: bash tools/fuzz.sh [SECONDS]
# Fuzzes the player-record reader and the settings store under it with
# libFuzzer (clang, AddressSanitizer, UBSan).
#   bash tools/fuzz.sh [SECONDS]        SECONDS of fuzzing, a whole number, default 60
# Builds in build-fuzz/ (or $VOSTREL_FUZZ_BUILD) with clang++-14 (or $CXX_FUZZ).
# New inputs the fuzzer finds go to <build>/corpus, never into the corpus kept
# in the repo; crashes, leaks and timeouts go to <build>/findings. The records
# files it writes go to a scratch folder in $TMPDIR, in memory (/dev/shm) when
# TMPDIR is not set.
set -euo pipefail
source "$(dirname "$0")/usage.sh"
answer_options "$@"
(($# <= 1)) || refuse "one argument at most"
# libFuzzer takes 0 seconds for no limit at all.
is_count "${1:-60}" || refuse "SECONDS is a whole number above 0, not '$1'"
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${VOSTREL_FUZZ_BUILD:-build-fuzz}
cxx=${CXX_FUZZ:-clang++-14}

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVOSTREL_FUZZ=ON -DBUILD_TESTING=OFF -DVOSTREL_BUILD_TOOLS=OFF -DVOSTREL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target records_fuzz -j"$(nproc)"

mkdir -p "$build/corpus" "$build/findings"
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
log="$build/fuzz.log"
set +e
"$build/fuzz/records_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/" "$build/corpus" fuzz/corpus/records 2>"$log"
status=$?
set -e

stat() { sed -n "s/^stat::$1: *//p" "$log" | tail -n1; }
findings=$(find "$build/findings" -type f | wc -l)
echo "fuzzed for ${seconds} s: $(stat number_of_executed_units) executions," \
     "$(stat average_exec_per_sec) per second, peak RSS $(stat peak_rss_mb) MB"
echo "corpus: $(find "$build/corpus" -type f | wc -l) inputs in $build/corpus"
echo "findings: $findings (in $build/findings)"
if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
  grep -E "ERROR|records_fuzz:|SUMMARY" "$log" | head -n 20 || true
  echo "fuzzer exit status $status; full log in $log"
  exit 1
fi
