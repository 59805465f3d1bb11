#!/usr/bin/env bash
# Runs every fuzz target for the given number of seconds, each starting from its seed corpus.
# Any crash, leak or sanitizer report fails the run.
#   bash fuzz/run.sh BUILD_DIR SECONDS
set -euo pipefail
build=${1:?build folder}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
status=0
seeds=$(mktemp -d)
"$build/seed_writer" "$seeds" || { echo "!! could not write the seed inputs"; exit 1; }
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  [ -d "$seeds/$name" ] && cp -r "$seeds/$name/." "$corpus/"
  echo "== $name for ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$build/$name-" "$corpus" > "$build/$name.log" 2>&1; then
    echo "!! $name found a problem:"; tail -n 40 "$build/$name.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$build/$name.log" | tail -n 2
  fi
  rm -rf "$corpus"
done
rm -rf "$seeds"
exit $status
