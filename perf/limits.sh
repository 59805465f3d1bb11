#!/usr/bin/env bash
# Start time and peak memory of the game with its input files at and beyond the read limits,
# on a private Xvfb.
#
#   perf/limits.sh [BUILD_DIR] [RUNS]      (defaults: build-perf, 9)
#
# Each case puts its files where the game reads them (追加問題.txt beside the executable,
# data/Settei2.ini) and then runs the game RUNS times through perf/first_frame_probe (time to
# the first drawn frame: wall time, and the CPU time the game used until then, which a busy
# machine sways much less) and RUNS times under /usr/bin/time -v for 3 s ("Maximum resident
# set size"); medians are printed. The files that were there before are put back at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
BUILD=$(cd "${1:-$(dirname "$0")/../build-perf}" && pwd)
RUNS=${2:-9}
PROBE=$BUILD/perf/first_frame_probe
[[ -x $BUILD/mojimori && -x $PROBE ]] || { echo "no mojimori and $PROBE in $BUILD" >&2; exit 2; }
HEADER=$(cd "$(dirname "$0")/.." && pwd)/data/追加問題.txt
start_xvfb
cd "$BUILD"
machine_line

TUIKA=$BUILD/追加問題.txt
INI=$BUILD/data/Settei2.ini
keep=$(mktemp -d)
for f in "$TUIKA" "$INI"; do [[ -e $f ]] && cp -p "$f" "$keep/$(basename "$f")"; done
restore() {
  rm -f "$TUIKA" "$INI"
  for f in "$TUIKA" "$INI"; do [[ -e $keep/$(basename "$f") ]] && cp -p "$keep/$(basename "$f")" "$f"; done
  rm -rf "$keep"
}
trap 'restore; kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT

# N entries of the added-idiom file with meanings of LEN characters, after the shipped header.
tuika() {
  { cat "$HEADER"
    awk -v n="$1" -v len="$2" 'BEGIN {
      m = ""; for (i = 0; i < len; i++) m = m "意"
      for (k = 0; k < n; k++) printf "問%03d\n%s%d\nよみ\n", k % 1000, m, k }'
  } >"$TUIKA"
}
# An INI file of about BYTES bytes: the font choice, then one section of filler keys.
ini() {
  awk -v size="$1" 'BEGIN {
    printf "[Font]\r\nName=IPAPMincho\r\n[Filler]\r\n"; n = 30
    for (k = 0; n < size; k++) { line = sprintf("Key%d=0123456789abcdef\r\n", k); printf "%s", line; n += length(line) }
  }' >"$INI"
}

run_case() {  # name
  local out; out=$(mktemp -d)
  for _ in 1 2; do "$PROBE" -- ./mojimori >/dev/null; done  # warm the caches
  for _ in $(seq 1 "$RUNS"); do
    "$PROBE" -- ./mojimori >>"$out/frame"
    { /usr/bin/time -v timeout 3 ./mojimori 2>&1 >/dev/null || true; } |
      awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' >>"$out/rss"
  done
  local tsize=0 isize=0
  [[ -e $TUIKA ]] && tsize=$(stat -c %s "$TUIKA")
  [[ -e $INI ]] && isize=$(stat -c %s "$INI")
  printf '%-34s %10d %10d %10s %10s %12s\n' "$1" "$tsize" "$isize" \
    "$(cut -d' ' -f1 "$out/frame" | median)" "$(cut -d' ' -f2 "$out/frame" | median)" "$(median <"$out/rss")"
  rm -rf "$out"
}

printf '%-34s %10s %10s %10s %10s %12s\n' case "追加問題 B" "INI B" "wall ms" "CPU ms" "max RSS KiB"
rm -f "$TUIKA" "$INI"
run_case "no added idioms, no INI"
tuika 10000 120;   run_case "10,000 added idioms (the limit)"
tuika 12000 150;   run_case "past the 4 MiB limit"
tuika 975000 8;    run_case "975,000 entries, 50 MB"
rm -f "$TUIKA"
ini 1048000;       run_case "INI just under its 1 MiB limit"
ini 20000000;      run_case "INI of 20 MB"
echo "medians of $RUNS runs each"
machine_line
