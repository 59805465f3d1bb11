#!/usr/bin/env bash
# End-to-end run under Xvfb, driven with real X key and mouse events.
#   bash tests/e2e/run.sh BUILD_DIR      (BUILD_DIR: the player's build, scripts/build-game.sh)
# 0. The README's first command: without a display it says so and fails; with one it starts
#    the game.
# 1. A fresh copy of the player's program folder: Shift, a few moves, the demonstration
#    started with a mouse click and played to its end, then the window closed from the menu
#    answering Yes; the saved record's fields are checked.
# 2. The same folder with a damaged record: the game starts, tells why it offers nothing, keeps
#    the damaged file aside and plays.
# 3. The Debian package: built, lintian-clean, installed with apt-get, started from the PATH
#    as an unprivileged user, a few moves, closed with a save into ~/.local/share/mojimori,
#    started again and resumed, then purged, leaving nothing under /usr.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
repo=$(cd "$(dirname "$0")/../.." && pwd)
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "missing $tool"; exit 1; }; done
work=$(mktemp -d)
display=":$((RANDOM % 400 + 500))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -ac >/dev/null 2>&1 &
xvfb=$!
game=""
installed=""
sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill $xvfb 2>/dev/null
  [ -n "$installed" ] && "${sudo[@]}" apt-get purge -y -qq mojimori >/dev/null 2>&1
  rm -rf "$work"
}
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

# Starts the game with the given command and waits for its main window; sets wid.
start_game() {
  wid=""
  "$@" >"$work/game.log" 2>&1 &
  game=$!
  for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --name '^モジモリ$' 2>/dev/null | head -n1) && [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "${wid:-}" ] || { cat "$work/game.log"; fail "no window"; }
  xdotool windowfocus --sync "$wid" 2>/dev/null || true
}

# Number of visible top-level windows of the game (a dialog makes it two).
dialogs() { xdotool search --onlyvisible --pid "$game" 2>/dev/null | wc -l; }

wait_exit() {
  for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || { game=""; return 0; }; sleep 0.1; done
  import -window root "$work/stuck.png" 2>/dev/null && cp "$work/stuck.png" /tmp/mojimori-e2e-stuck.png
  fail "the game did not close"
}

# Reads a little-endian 32-bit integer at an offset of a file.
int32_at() {
  od -An -t d4 -j "$2" -N 4 --endian=little "$1" | tr -d ' '
}

key() { xdotool key --clearmodifiers "$@"; sleep 0.15; }

# E2E_PARTS picks parts for a developer's rerun (default: all); CI runs all.
want() { [[ " ${E2E_PARTS:-0 1 2 3} " == *" $1 "* ]]; }
passed=0

# ---- 0. the README's first command ----
if want 0; then
set +e
nodisplay=$(env -u DISPLAY -u WAYLAND_DISPLAY bash "$repo/scripts/run-game.sh" 2>&1)
status=$?
set -e
[ $status -ne 0 ] || fail "run-game.sh without a display exited with 0"
[ "$(printf '%s\n' "$nodisplay" | wc -l)" -eq 1 ] && [[ $nodisplay == *DISPLAY* ]] \
  || fail "run-game.sh without a display said: $nodisplay"
# With a display it installs nothing new, finds its build up to date and starts the game
# (exec: the script's process becomes the game's).
start_game bash "$repo/scripts/run-game.sh"
kill "$game"; wait "$game" 2>/dev/null || true; game=""
echo "ok: the first command (no display: '$nodisplay')"
passed=$((passed + 1))
fi

# ---- 1. fresh folder ----
fresh=$work/fresh
if want 1 || want 2; then make_folder "$fresh"; fi
if want 1; then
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
passed=$((passed + 1))
fi

# ---- 2. damaged record ----
# The game says why it cannot offer the save (a box that holds nothing up), keeps the damaged
# file aside under a new name and plays on; the new record keeps the high score.
if want 2; then
printf 'this is not a record' > "$fresh/data/record2.dat"
rm -f "$fresh"/data/record2-damaged-*.dat
start_game "$fresh/mojimori"
sleep 2
[ "$(dialogs)" -eq 2 ] || fail "a damaged record was refused without a word"
aside=$fresh/data/record2-damaged-1.dat
[ "$(cat "$aside" 2>/dev/null)" = 'this is not a record' ] || fail "the damaged record was not kept aside"
[ "$(stat -c %s "$fresh/data/record2.dat")" -eq 688 ] || fail "no fresh record beside the damaged one"
[ "$(int32_at "$fresh/data/record2.dat" 472)" -eq 0 ] || fail "the fresh record holds a game"
box=$(xdotool search --onlyvisible --pid "$game" | grep -vx "$wid" | head -n1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
key Return                      # OK on the notice
[ "$(dialogs)" -eq 1 ] || fail "the notice did not close"
xdotool windowfocus --sync "$wid" 2>/dev/null || true
key shift; key Right
kill -0 "$game" || fail "the game died with a damaged record"
kill "$game"; game=""
echo "ok: damaged record"
passed=$((passed + 1))
fi

# ---- 3. the Debian package ----
if want 3; then
# E2E_DEB names a package already built by scripts/build-deb.sh (a developer's rerun).
if [ -z "${E2E_DEB:-}" ]; then
  bash "$repo/scripts/build-deb.sh" >"$work/deb.log" 2>&1 || { tail -n 40 "$work/deb.log"; fail "the package did not build"; }
fi
deb=${E2E_DEB:-$(ls "$repo"/build-deb/mojimori_*.deb)}
changes=${deb%.deb}.changes
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
lintian --fail-on error,warning "$deb" "$changes" || fail "lintian"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 \
  || { cat "$work/apt.log"; fail "apt-get install"; }
installed=1
desktop-file-validate /usr/share/applications/org.mojimori.Mojimori.desktop || fail "desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.mojimori.Mojimori.metainfo.xml >/dev/null || fail "metainfo"
grep -q 'release version="'"$(dpkg-query -W -f='${Version}' mojimori)"'"' /usr/share/metainfo/org.mojimori.Mojimori.metainfo.xml \
  || fail "the metainfo release is not the package's version"
# A user's PATH as Debian's login sets it.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
[ "$(PATH=$user_path command -v mojimori)" = /usr/games/mojimori ] || fail "mojimori is not on a user's PATH"
[ -s "/usr/lib/mojimori/作品について.txt" ] || fail "the help text is not in the program folder"
[ -s "/usr/lib/mojimori/問題集_小学生.txt" ] || fail "the 小学生 set of idioms is not in the program folder"
[ -s /usr/lib/mojimori/data/Title.bmp ] || fail "the pictures are not in the program folder"
if id nobody >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
  chmod -R a+rX,go-w "$work"
  home=$work/nobody-home
  mkdir -p "$home" && chown nobody "$home"
  as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups
             env -u XDG_DATA_HOME HOME="$home" DISPLAY="$DISPLAY" PATH="$user_path")
  saved=$home/.local/share/mojimori/record2.dat
  start_game "${as_nobody[@]}" mojimori
  sleep 1.5
  key shift; key Right; key Down; key space; key Right
  key alt+g; key e
  sleep 0.5
  key Return; sleep 0.5; key Return
  wait_exit
  [ -f "$saved" ] || fail "no record in ~/.local/share/mojimori"
  [ "$(int32_at "$saved" 472)" -eq 1 ] || fail "the per-user record holds no game"
  cp "$saved" "$work/first.dat"
  start_game "${as_nobody[@]}" mojimori
  sleep 2
  [ "$(dialogs)" -ge 2 ] || fail "no offer to resume from ~/.local/share/mojimori"
  key Return                    # Yes: resume
  sleep 1
  kill -0 "$game" || fail "the resumed game died"
  xdotool windowfocus --sync "$wid" 2>/dev/null || true   # the closed question had it
  # Closing at once saves what was resumed: the same game, byte for byte.
  key alt+g; key e
  sleep 0.5
  key Return; sleep 0.5; key Return
  wait_exit
  cmp -s "$saved" "$work/first.dat" || fail "the resumed game saved differently from the one resumed"
  [ -z "$(find /usr/lib/mojimori -newer "$deb" -type f)" ] || fail "the game wrote into /usr/lib/mojimori"
  echo "ok: package installed, played as nobody, saved in ~/.local/share/mojimori and resumed"
else
  echo "skip: playing the installed package needs root and the user nobody"
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq mojimori >/dev/null
installed=""
left=$(find /usr -path '*mojimori*' -o -iname '*Mojimori*' 2>/dev/null)
[ -z "$left" ] || fail "the purge left: $left"
echo "ok: package built, lintian-clean, purged without a trace"
passed=$((passed + 1))
fi
echo "e2e: $passed passed, 0 failed"
