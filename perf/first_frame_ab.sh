#!/usr/bin/env bash
# Start to first drawn frame of two builds of the game (say before and after a change) and the
# two reference windows, taking turns run by run so that load from the rest of the machine
# falls on all four alike.
#
#   perf/first_frame_ab.sh BUILD_A BUILD_B [RUNS]      (default RUNS: 30)
#
# The reference windows are BUILD_B's: perf/minimal_window (bare) and, when B has it,
# perf/furnished_window (the game's fonts, translations and menu bar: the same furniture).
# Prints the medians of wall and CPU time until the first frame, each build's ratio to each
# reference, and the medians of the run-by-run ratios (to the reference run just before).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
A=$(perf_build_dir "$1")
B=$(perf_build_dir "$2")
RUNS=${3:-30}
for dir in "$A" "$B"; do
  [[ -x $dir/perf/first_frame_probe ]] || { echo "no $dir/perf/first_frame_probe (needs libxdamage-dev)" >&2; exit 2; }
done
PROBE=$B/perf/first_frame_probe
refs=(minimal)
[[ -x $B/perf/furnished_window ]] && refs+=(furnished)
start_xvfb
machine_line

out=$(mktemp -d)
run() {  # label dir program
  (cd "$2" && "$PROBE" -- "$3") >>"$out/$1"
}
run_all() {  # label suffix
  local r
  for r in "${refs[@]}"; do run "$r$1" "$B" "./perf/${r}_window"; done
  run "a$1" "$A" ./mojimori
  run "b$1" "$B" ./mojimori
}
for _ in 1 2 3; do run_all .warm; done  # warm the file and font caches
for _ in $(seq 1 "$RUNS"); do run_all ""; done

printf '%-18s %13s %13s' program "wall ms (med)" "CPU ms (med)"
for r in "${refs[@]}"; do printf ' %24s %24s' "wall / $r" "CPU / $r"; done
printf '\n'
for r in "${refs[@]}"; do
  printf '%-18s %13s %13s\n' "${r}_window" "$(cut -d' ' -f1 "$out/$r" | median)" \
    "$(cut -d' ' -f2 "$out/$r" | median)"
done
for which in a b; do
  name=$([[ $which == a ]] && echo "mojimori (A)" || echo "mojimori (B)")
  w=$(cut -d' ' -f1 "$out/$which" | median); c=$(cut -d' ' -f2 "$out/$which" | median)
  printf '%-18s %13s %13s' "$name" "$w" "$c"
  for r in "${refs[@]}"; do
    rw=$(cut -d' ' -f1 "$out/$r" | median); rc=$(cut -d' ' -f2 "$out/$r" | median)
    pw=$(paste -d' ' "$out/$which" "$out/$r" | awk '{printf "%.3f\n", $1 / $3}' | median)
    pc=$(paste -d' ' "$out/$which" "$out/$r" | awk '{printf "%.3f\n", $2 / $4}' | median)
    awk -v w="$w" -v c="$c" -v rw="$rw" -v rc="$rc" -v pw="$pw" -v pc="$pc" 'BEGIN {
      printf " %14.2f x (p %.2f) %14.2f x (p %.2f)", w / rw, pw, c / rc, pc }'
  done
  printf '\n'
done
pb=$(paste -d' ' "$out/b" "$out/a" | awk '{printf "%.3f\n", $2 / $4}' | median)
echo "B / A, CPU, median of the paired run-by-run ratios: $pb"
echo "A = $A"
echo "B = $B"
echo "runs: $RUNS of each, interleaved; (p ...) = median of the paired run-by-run ratios; raw numbers in $out"
machine_line
