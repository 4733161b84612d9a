#!/usr/bin/env bash
# usage: bash tools/bench.sh [PAIRS]
# Builds the benchmarks (Release) and runs them: start-up time and memory
# against a bare Qt window, the play engine's bare plays, the pace of a play
# at every reel speed and what a new player's play costs the machine, and the
# WILD ball's fall by the wall clock, also with paints a frame long (the last
# two on a virtual X server when xvfb-run is there, offscreen otherwise).
#   bash tools/bench.sh [PAIRS]        PAIRS of start-ups, a whole number, default 21
# Builds in build-bench/ (or $VOSTREL_BENCH_BUILD).
set -euo pipefail
source "$(dirname "$0")/usage.sh"
answer_options "$@"
(($# <= 1)) || refuse "one argument at most"
is_count "${1:-21}" || refuse "PAIRS is a whole number above 0, not '$1'"
cd "$(dirname "$0")/.."

pairs=${1:-21}
build=${VOSTREL_BENCH_BUILD:-build-bench}

echo "== building the benchmarks in $build (Release; a first build takes a minute or two)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVOSTREL_BUILD_TOOLS=OFF -DVOSTREL_BUILD_BENCH=ON >/dev/null
# The whole log goes to a file; each target is named as it is done.
if ! cmake --build "$build" -j"$(nproc)" --target startup_runner startup_game startup_bare engine_bench pace_bench \
     wildfall_bench 2>&1 | tee "$build/build.log" | sed -un 's/^\[ *\([0-9]*%\)\] Built target \(.*\)/  \1 \2/p'; then
  tail -n 40 "$build/build.log"
  exit 1
fi
echo

echo "== start-up: game against a bare Qt window, $pairs pairs"
startup=$("$build/bench/startup_runner" "$build/bench/startup_game" "$build/bench/startup_bare" "$pairs")
echo "$startup"
echo
echo "== engine: whole plays without the window"
# Google Benchmark describes the machine on stderr before its results (and,
# with Debian's library, that the library itself is a debug build); anything
# else there is shown, and all of it when the benchmark fails.
if ! engine=$("$build/bench/engine_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
              2>"$build/engine.err"); then
  cat "$build/engine.err" >&2
  exit 1
fi
grep -vE '^([0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:+-]+$|Running |Run on \(|CPU Caches:|  L[1-3] |Load Average:|\*\*\*WARNING\*\*\* Library was built as DEBUG)' \
  "$build/engine.err" >&2 || true
echo "$engine"
echo
# on_display COMMAND...: runs a benchmark that plays on a real display, on a
# virtual X server when xvfb-run is there, offscreen otherwise.
on_display() {
  if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
  else
    QT_QPA_PLATFORM=offscreen "$@"
  fi
}
echo "== pace of a play at every reel speed, and what a new player's play costs the machine"
pace=$("$build/bench/pace_bench")
echo "$pace"
echo
cost=$(on_display "$build/bench/pace_bench" cost)
echo "$cost"
echo
echo "== the WILD ball's fall, which runs no events, by the wall clock"
wild=$(on_display "$build/bench/wildfall_bench")
echo "$wild"
echo
echo "== summary"
echo "$startup" | grep -E "ratio"
echo "$engine" | grep -E "goal"
echo "$pace" | grep -E "goal"
echo "$cost" | grep -E "goal"
echo "$wild" | grep -E "goal"
