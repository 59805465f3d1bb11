#!/usr/bin/env bash
# Medians of the game-core micro-benchmarks (dealing a board, one timer tick).
#
#   perf/bench.sh [BUILD_DIR]      (default: build-perf, which must be a Release build)
#
# Ten repetitions; only the aggregates are printed, and the median rows are pulled out.
set -euo pipefail
BUILD=${1:-$(cd "$(dirname "$0")/.." && pwd)/build-perf}
BENCH=$BUILD/bench/mojimori_bench
[[ -x $BENCH ]] || { echo "no $BENCH (cmake --build $BUILD --target mojimori_bench)" >&2; exit 2; }
type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
echo "build type: ${type:-?}; machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
out=$(mktemp)
"$BENCH" --benchmark_repetitions=10 --benchmark_report_aggregates_only=true | tee "$out"
echo "medians:"
grep '_median ' "$out"
rm -f "$out"
