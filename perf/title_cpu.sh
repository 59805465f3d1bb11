#!/usr/bin/env bash
# CPU the game uses while its title screen animates, on a private Xvfb.
#
#   perf/title_cpu.sh [BUILD_DIR] [SECONDS]      (defaults: build-perf, 30)
#
# The game is started and left at the title. Two seconds after its first frame (start-up is
# not part of this), utime + stime of the game and of the X server are read from
# /proc/PID/stat, again SECONDS later, and the difference is shown as a share of one core.
# Per-thread numbers show where the game's share goes. Two screenshots a second apart prove
# the title really was animating during the measurement.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
BUILD=$(perf_build_dir "${1:-}")
SECONDS_TO_WATCH=${2:-30}
PROBE=$BUILD/perf/first_frame_probe
start_xvfb
cd "$BUILD"
machine_line
HZ=$(getconf CLK_TCK)

# utime + stime in clock ticks (fields 14 and 15; the command name in field 2 has no spaces
# for these programs, but cut after the closing parenthesis to be safe).
ticks() { sed 's/^.*) //' "$1" | awk '{print $12 + $13}'; }

if [[ -x $PROBE ]]; then
  GAME=$("$PROBE" --keep -- ./mojimori 2>/dev/null | sed -n 2p)
else
  ./mojimori & GAME=$!
  sleep 3
fi
trap 'kill "$GAME" 2>/dev/null; kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
sleep 2

declare -A before
for t in /proc/"$GAME"/task/*; do before[$t]=$(ticks "$t/stat"); done
g0=$(ticks /proc/"$GAME"/stat); x0=$(ticks /proc/"$XVFB_PID"/stat); t0=$(date +%s.%N)
import -window root /tmp/title_cpu_a.$$.png
sleep 1
import -window root /tmp/title_cpu_b.$$.png
sleep "$((SECONDS_TO_WATCH - 1))"
g1=$(ticks /proc/"$GAME"/stat); x1=$(ticks /proc/"$XVFB_PID"/stat); t1=$(date +%s.%N)

changed=$(compare -metric AE /tmp/title_cpu_a.$$.png /tmp/title_cpu_b.$$.png null: 2>&1 || true)
rm -f /tmp/title_cpu_a.$$.png /tmp/title_cpu_b.$$.png
awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v hz="$HZ" -v t0="$t0" -v t1="$t1" 'BEGIN {
  s = t1 - t0
  printf "watched %.1f s at the title (clock tick %.0f ms)\n", s, 1000 / hz
  printf "mojimori: %d ticks = %.2f s CPU = %.2f %% of one core  (goal < 1 %%)\n", g, g / hz, 100 * g / hz / s
  printf "Xvfb (drawing the frames): %d ticks = %.2f s CPU = %.2f %% of one core\n", x, x / hz, 100 * x / hz / s
}'
echo "pixels changed between two screenshots 1 s apart: $changed"
echo "per thread (ticks over the window):"
for t in /proc/"$GAME"/task/*; do
  [[ -r $t/stat ]] || continue
  now=$(ticks "$t/stat")
  printf '  %-20s %d\n' "$(cat "$t/comm")" "$((now - ${before[$t]:-0}))"
done
machine_line
