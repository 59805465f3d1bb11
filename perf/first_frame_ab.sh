#!/usr/bin/env bash
# Start to first drawn frame of two or more builds of the game (say before and after a change)
# and the two reference windows, taking turns run by run so that load from the rest of the
# machine falls on all of them alike.
#
#   perf/first_frame_ab.sh BUILD_A BUILD_B [BUILD_C ...] [RUNS]      (default RUNS: 30)
#
# The reference windows are the last build's: perf/minimal_window (bare) and, when it has it,
# perf/furnished_window (the game's fonts, translations and menu bar: the same furniture).
# Prints the medians of wall and CPU time until the first frame, each build's ratio to each
# reference, the medians of the run-by-run ratios (to the reference run just before), and each
# build's CPU against the first build's, run by run.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
RUNS=30
builds=()
for arg in "$@"; do
  if [[ $arg =~ ^[0-9]+$ && ! -d $arg ]]; then RUNS=$arg; else builds+=("$(perf_build_dir "$arg")"); fi
done
(( ${#builds[@]} >= 2 && ${#builds[@]} <= 6 )) ||
  { echo "usage: $0 BUILD_A BUILD_B [BUILD_C ...] [RUNS]   (two to six builds)" >&2; exit 2; }
for dir in "${builds[@]}"; do
  [[ -x $dir/perf/first_frame_probe ]] || { echo "no $dir/perf/first_frame_probe (needs libxdamage-dev)" >&2; exit 2; }
done
REF=${builds[-1]}
PROBE=$REF/perf/first_frame_probe
refs=(minimal)
[[ -x $REF/perf/furnished_window ]] && refs+=(furnished)
labels=(A B C D E F)
start_xvfb
machine_line

out=$(mktemp -d)
run() {  # label dir program
  (cd "$2" && "$PROBE" -- "$3") >>"$out/$1"
}
run_all() {  # suffix
  local r i
  for r in "${refs[@]}"; do run "$r$1" "$REF" "./perf/${r}_window"; done
  for i in "${!builds[@]}"; do run "${labels[$i]}$1" "${builds[$i]}" ./mojimori; done
}
for _ in 1 2 3; do run_all .warm; done  # warm the file and font caches
for _ in $(seq 1 "$RUNS"); do run_all ""; done

printf '%-18s %13s %13s' program "wall ms (med)" "CPU ms (med)"
for r in "${refs[@]}"; do printf ' %24s %24s' "wall / $r" "CPU / $r"; done
printf ' %14s\n' "CPU / A (p)"
for r in "${refs[@]}"; do
  printf '%-18s %13s %13s\n' "${r}_window" "$(cut -d' ' -f1 "$out/$r" | median)" \
    "$(cut -d' ' -f2 "$out/$r" | median)"
done
for i in "${!builds[@]}"; do
  which=${labels[$i]}
  w=$(cut -d' ' -f1 "$out/$which" | median); c=$(cut -d' ' -f2 "$out/$which" | median)
  printf '%-18s %13s %13s' "mojimori ($which)" "$w" "$c"
  for r in "${refs[@]}"; do
    rw=$(cut -d' ' -f1 "$out/$r" | median); rc=$(cut -d' ' -f2 "$out/$r" | median)
    pw=$(paste -d' ' "$out/$which" "$out/$r" | awk '{printf "%.3f\n", $1 / $3}' | median)
    pc=$(paste -d' ' "$out/$which" "$out/$r" | awk '{printf "%.3f\n", $2 / $4}' | median)
    awk -v w="$w" -v c="$c" -v rw="$rw" -v rc="$rc" -v pw="$pw" -v pc="$pc" 'BEGIN {
      printf " %14.2f x (p %.2f) %14.2f x (p %.2f)", w / rw, pw, c / rc, pc }'
  done
  printf ' %14s\n' "$(paste -d' ' "$out/$which" "$out/A" | awk '{printf "%.3f\n", $2 / $4}' | median)"
done
for i in "${!builds[@]}"; do echo "${labels[$i]} = ${builds[$i]}"; done
echo "runs: $RUNS of each, interleaved; (p ...) = median of the paired run-by-run ratios; raw numbers in $out"
machine_line
