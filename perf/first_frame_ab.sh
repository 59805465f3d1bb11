#!/usr/bin/env bash
# Start to first drawn frame of two builds of the game (say before and after a change) and the
# bare reference window, taking turns run by run so that load from the rest of the machine
# falls on all three alike.
#
#   perf/first_frame_ab.sh BUILD_A BUILD_B [RUNS]      (default RUNS: 30)
#
# The reference window is BUILD_A's. Prints the medians of wall and CPU time until the first
# frame, each build's ratio to the reference, and the medians of the run-by-run ratios.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
A=$(perf_build_dir "$1")
B=$(perf_build_dir "$2")
RUNS=${3:-30}
for dir in "$A" "$B"; do
  [[ -x $dir/perf/first_frame_probe ]] || { echo "no $dir/perf/first_frame_probe (needs libxdamage-dev)" >&2; exit 2; }
done
PROBE=$A/perf/first_frame_probe
start_xvfb
machine_line

out=$(mktemp -d)
run() {  # label dir program
  (cd "$2" && "$PROBE" -- "$3") >>"$out/$1"
}
for _ in 1 2 3; do  # warm the file and font caches
  run warm "$A" ./perf/minimal_window; run warm "$A" ./mojimori; run warm "$B" ./mojimori
done
for _ in $(seq 1 "$RUNS"); do
  run minimal "$A" ./perf/minimal_window
  run a "$A" ./mojimori
  run b "$B" ./mojimori
done

printf '%-20s %14s %14s %18s %18s\n' program "wall ms (med)" "CPU ms (med)" "wall / minimal" "CPU / minimal"
mw=$(cut -d' ' -f1 "$out/minimal" | median); mc=$(cut -d' ' -f2 "$out/minimal" | median)
printf '%-20s %14s %14s\n' minimal_window "$mw" "$mc"
for which in a b; do
  w=$(cut -d' ' -f1 "$out/$which" | median); c=$(cut -d' ' -f2 "$out/$which" | median)
  # Medians of the run-by-run ratios to the reference run just before.
  pw=$(paste -d' ' "$out/$which" "$out/minimal" | awk '{printf "%.3f\n", $1 / $3}' | median)
  pc=$(paste -d' ' "$out/$which" "$out/minimal" | awk '{printf "%.3f\n", $2 / $4}' | median)
  name=$([[ $which == a ]] && echo "mojimori (A)" || echo "mojimori (B)")
  awk -v n="$name" -v w="$w" -v c="$c" -v mw="$mw" -v mc="$mc" -v pw="$pw" -v pc="$pc" 'BEGIN {
    printf "%-20s %14s %14s %8.2f x (p %.2f) %8.2f x (p %.2f)\n", n, w, c, w / mw, pw, c / mc, pc }'
done
echo "A = $A"
echo "B = $B"
echo "runs: $RUNS of each, interleaved; (p ...) = median of the paired run-by-run ratios; raw numbers in $out"
machine_line
