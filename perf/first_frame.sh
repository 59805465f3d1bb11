#!/usr/bin/env bash
# Start to first drawn frame: the game against the bare Qt reference window, on a private Xvfb.
#
#   perf/first_frame.sh [BUILD_DIR] [RUNS]      (defaults: build-perf, 30)
#
# Each run is timed from outside by perf/first_frame_probe (no hook in either program). The
# two programs take turns, run by run, so that load from anything else on the machine falls
# on both alike. Prints the medians of wall time and of the CPU time each program used until
# its first frame, and their ratios. When hyperfine is installed the same probe runs are
# repeated under it as a second opinion.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
BUILD=$(perf_build_dir "${1:-}")
RUNS=${2:-30}
PROBE=$BUILD/perf/first_frame_probe
[[ -x $PROBE ]] || { echo "no $PROBE (needs libxdamage-dev)" >&2; exit 2; }
start_xvfb
cd "$BUILD"
machine_line

out=$(mktemp -d)
# Warm the file cache and the font cache first; a cold first start is not what we compare.
for _ in 1 2 3; do
  "$PROBE" -- ./perf/minimal_window >/dev/null
  "$PROBE" -- ./mojimori >/dev/null
done
for _ in $(seq 1 "$RUNS"); do
  "$PROBE" -- ./perf/minimal_window >>"$out/minimal"
  "$PROBE" -- ./mojimori >>"$out/game"
done

mw=$(cut -d' ' -f1 "$out/minimal" | median); mc=$(cut -d' ' -f2 "$out/minimal" | median)
gw=$(cut -d' ' -f1 "$out/game" | median); gc=$(cut -d' ' -f2 "$out/game" | median)
# Also the median of the run-by-run ratios, which is less swayed by slow spells.
pr=$(paste -d' ' "$out/game" "$out/minimal" | awk '{printf "%.3f\n", $1 / $3}' | median)
printf '%-16s %14s %14s\n' program "wall ms (med)" "CPU ms (med)"
printf '%-16s %14s %14s\n' minimal_window "$mw" "$mc"
printf '%-16s %14s %14s\n' mojimori "$gw" "$gc"
awk -v gw="$gw" -v mw="$mw" -v gc="$gc" -v mc="$mc" -v pr="$pr" 'BEGIN {
  printf "ratio game/minimal: wall %.2f x (median of paired ratios %.2f x), CPU %.2f x  (goal <= 1.3 x)\n",
         gw / mw, pr, gc / mc }'
echo "runs: $RUNS each, interleaved; raw numbers in $out"

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 3 --runs "$RUNS" \
    "$PROBE -- ./perf/minimal_window" "$PROBE -- ./mojimori" \
    --export-markdown "$out/hyperfine.md" >/dev/null
  echo "hyperfine (probe start to probe exit, includes the SIGKILL and reap):"
  cat "$out/hyperfine.md"
fi
machine_line
