#!/usr/bin/env bash
# End-to-end run of the real executable under Xvfb, driven with real X key and mouse events.
#   bash tests/e2e/run.sh BUILD_DIR
# 1. A fresh program folder: Shift, a few moves, the demonstration started with a mouse click
#    and played to its end, then the window closed from the menu answering Yes; the saved
#    record's fields are checked.
# 2. The same folder with a damaged record: the game starts, offers nothing, and plays.
# 3. A program folder whose data folder the player cannot write: the game starts, saves into
#    the per-user folder and offers to resume from there at the next start.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }; done
work=$(mktemp -d)
display=":$((RANDOM % 400 + 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() { [ -n "$game" ] && kill "$game" 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
export DISPLAY=$display
sleep 1

fail() { echo "FAIL: $*"; exit 1; }

# A copy of the program folder with the generated media and the shipped text files.
make_folder() {
  local dir=$1
  mkdir -p "$dir/data"
  cp "$build/mojimori" "$dir/"
  cp "$build"/*mojimori_sound* "$dir/" 2>/dev/null || true
  cp "$build"/data/*.bmp "$build"/data/*.jpg "$build"/data/*.wav "$dir/data/"
  cp "$build"/*.txt "$dir/" 2>/dev/null || true
}

# Starts the game and waits for its main window; prints the window id.
start_game() {
  local exe=$1; shift
  "$@" "$exe" >"$work/game.log" 2>&1 &
  game=$!
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --name '^モジモリ$' 2>/dev/null | head -n1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "${wid:-}" ] || { cat "$work/game.log"; fail "no window"; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# Number of visible top-level windows of the game (a dialog makes it two).
dialogs() { xdotool search --onlyvisible --pid "$game" 2>/dev/null | wc -l; }

wait_exit() {
  for _ in $(seq 100); do kill -0 "$game" 2>/dev/null || { game=""; return 0; }; sleep 0.1; done
  fail "the game did not close"
}

# Reads a little-endian 32-bit integer at an offset of a file.
int32_at() {
  od -An -t d4 -j "$2" -N 4 --endian=little "$1" | tr -d ' '
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.15; }

# ---- 1. fresh folder ----
fresh=$work/fresh
make_folder "$fresh"
start_game "$fresh/mojimori"
sleep 1.5                       # the title duty: no saved game, so no question
[ "$(dialogs)" -eq 1 ] || fail "a question appeared without a saved game"
key shift
key Right; key Down; key Left; key Up
# The demonstration button "正解例" lies at (16, 456) in the 740 x 500 game area, which sits at
# the bottom of the window's client area under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$wid")"
area_top=$((HEIGHT - 500))
xdotool mousemove --window "$wid" $((16 + 30)) $((area_top + 456 + 16)) click 1
# Six idioms: one step every 0.7 s and 2.7 s after each idiom. A demonstration walks about a
# hundred steps; give it three minutes, then the record tells whether it finished.
sleep "${E2E_DEMO_SECONDS:-180}"
key alt+g
key e                           # 終了(&E): the close asks whether to save
sleep 0.5
[ "$(dialogs)" -ge 2 ] || fail "closing asked nothing"
key Return                      # Yes
sleep 0.5
key Return                      # the saved message
wait_exit
record=$fresh/data/record2.dat
[ -f "$record" ] || fail "no record written"
[ "$(stat -c %s "$record")" -eq 688 ] || fail "record is not 688 bytes"
[ "$(int32_at "$record" 472)" -eq 1 ] || fail "stage field is $(int32_at "$record" 472), not 1"
[ "$(int32_at "$record" 480)" -eq 8100 ] || fail "high score field"
[ "$(int32_at "$record" 468)" -eq 6 ] || fail "the demonstration did not finish: SeikaiCount $(int32_at "$record" 468)"
[ "$(od -An -t u1 -j 477 -N 1 "$record" | tr -d ' ')" -eq 1 ] || fail "StageFailed flag"
[ "$(int32_at "$record" 484)" -eq 1 ] || fail "RetryCount"
echo "ok: fresh folder, demonstration, save on close"

# ---- 2. damaged record ----
printf 'this is not a record' > "$fresh/data/record2.dat"
start_game "$fresh/mojimori"
sleep 2
[ "$(dialogs)" -eq 1 ] || fail "a damaged record made an offer"
key shift; key Right
kill -0 "$game" || fail "the game died with a damaged record"
kill "$game"; game=""
echo "ok: damaged record"

# ---- 3. installed system-wide: the program folder cannot be written ----
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix"/share/applications/*.desktop || fail "desktop entry"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "metainfo"
exec_line=$(sed -n 's/^Exec=//p' "$prefix"/share/applications/*.desktop)
[ -x "$prefix/bin/$exec_line" ] || fail "the desktop entry's Exec line ($exec_line) is not installed in bin"
if id nobody >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  chmod -R a+rX,go-w "$work"
  home=$work/nobody-home
  mkdir -p "$home" && chown nobody "$home"
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups
             env HOME="$home" XDG_DATA_HOME="$home/.local/share" DISPLAY="$DISPLAY" PATH="$prefix/bin:$PATH")
  start_game "$exec_line" "${as_nobody[@]}"
  sleep 1.5
  key shift; key Right
  key alt+g; key e
  sleep 0.5
  key Return; sleep 0.5; key Return
  wait_exit
  [ ! -e "$prefix/lib/mojimori/data/record2.dat" ] && [ ! -e "$(dirname "$(readlink -f "$prefix/bin/mojimori")")/data/record2.dat" ] \
    || fail "wrote into the installed folder"
  saved=$home/.local/share/mojimori/record2.dat
  [ -f "$saved" ] || fail "no record in the per-user folder"
  [ "$(int32_at "$saved" 472)" -eq 1 ] || fail "the per-user record holds no game"
  start_game "$exec_line" "${as_nobody[@]}"
  sleep 2
  [ "$(dialogs)" -ge 2 ] || fail "no offer to resume from the per-user folder"
  key Return                    # Yes: resume
  sleep 0.5
  kill -0 "$game" || fail "the resumed game died"
  kill "$game"; game=""
  echo "ok: installed game, read-only program folder, per-user save and resume"
  passed=3
else
  echo "skip: the read-only run needs root and the user nobody"
  passed=2
fi
echo "e2e: $passed passed, 0 failed"
