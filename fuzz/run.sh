#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, each starting from its seed corpus,
# as many at once as there are cores (FUZZ_JOBS to choose): each target still gets its whole
# time on a core of its own. Any crash, leak or sanitizer report fails the run.
#   bash fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
here=$(cd "$(dirname "$0")" && pwd)
seeds=$(mktemp -d)
work=$(mktemp -d)
trap 'rm -rf "$seeds" "$work"' EXIT
"$build/seed_writer" "$seeds" || { echo "!! could not write the seed inputs"; exit 1; }

# One target: its corpus made, run, its verdict left in $work/NAME.status.
run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$work/$name.corpus"
  mkdir -p "$corpus"
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  [ -d "$seeds/$name" ] && cp -r "$seeds/$name/." "$corpus/"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/$name-" "$corpus" > "$build/$name.log" 2>&1; then
    echo ok > "$work/$name.status"
  else
    echo failed > "$work/$name.status"
  fi
  rm -rf "$corpus"
}

targets=()
for target in "$build"/fuzz_*; do
  [ -x "$target" ] && [ -f "$target" ] && targets+=("$target")
done
echo "== ${#targets[@]} fuzz targets for ${seconds}s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$target" &
  running=$((running + 1))
done
wait

status=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  if [ "$(cat "$work/$name.status" 2>/dev/null)" = ok ]; then
    echo "== $name: $(grep -E 'stat::number_of_executed_units' "$build/$name.log" | tail -n 1)"
  else
    echo "!! $name found a problem:"; tail -n 40 "$build/$name.log"; status=1
  fi
done
exit $status
