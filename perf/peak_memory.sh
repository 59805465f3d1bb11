#!/usr/bin/env bash
# Peak memory of the game at its title against the bare Qt reference window and the one with the
# game's furniture (fonts, translations, menu bar), on a private Xvfb.
#
#   perf/peak_memory.sh [BUILD_DIR] [SECONDS] [RUNS]      (defaults: build-perf, 10, 3)
#
# Each program runs SECONDS under /usr/bin/time -v and is then stopped by timeout; the
# "Maximum resident set size" line is taken, median of RUNS runs. The artwork's share is
# estimated from the pictures the game really opens during the same time (found with strace):
# width x height x 4 bytes each, as a decoded 32-bit image.
# Goal: game <= 1.3 x (minimal window + artwork).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
BUILD=$(perf_build_dir "${1:-}")
SECS=${2:-10}
RUNS=${3:-3}
start_xvfb
cd "$BUILD"
machine_line

maxrss() {  # KiB
  # timeout ends the program, so the exit status is always 124: not a failure here.
  { /usr/bin/time -v timeout "$SECS" "$@" 2>&1 >/dev/null || true; } | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}
out=$(mktemp -d)
for _ in $(seq 1 "$RUNS"); do
  maxrss ./perf/minimal_window >>"$out/minimal"
  [[ -x ./perf/furnished_window ]] && maxrss ./perf/furnished_window >>"$out/furnished"
  maxrss ./mojimori >>"$out/game"
done
m=$(median <"$out/minimal"); g=$(median <"$out/game")
[[ -s $out/furnished ]] && echo "furnished_window max RSS: $(median <"$out/furnished") KiB (median of $RUNS runs of $SECS s)"

# The pictures the title loads: every picture file opened in the data folder.
strace -f -qq -e trace=openat -o "$out/opens" timeout "$SECS" ./mojimori >/dev/null 2>&1 || true
grep -o '"[^"]*/data/[^"]*\.\(bmp\|jpg\|png\)"' "$out/opens" | tr -d '"' | sort -u >"$out/pictures"
art=0
echo "pictures opened at the title:"
while read -r f; do
  read -r w h < <(identify -format '%w %h\n' "$f" | head -1)
  printf '  %-22s %4d x %-4d  %8d bytes decoded\n' "$(basename "$f")" "$w" "$h" $((w * h * 4))
  art=$((art + w * h * 4))
done <"$out/pictures"

awk -v m="$m" -v g="$g" -v art="$art" -v runs="$RUNS" -v secs="$SECS" 'BEGIN {
  a = art / 1024
  printf "minimal_window max RSS: %d KiB (median of %d runs of %d s)\n", m, runs, secs
  printf "mojimori max RSS:       %d KiB (median of %d runs of %d s)\n", g, runs, secs
  printf "artwork decoded:        %.0f KiB\n", a
  printf "budget 1.3 x (minimal + artwork) = %.0f KiB; game / (minimal + artwork) = %.2f x  (goal <= 1.3 x)\n",
         1.3 * (m + a), g / (m + a)
}'
echo "raw: $out"
machine_line
