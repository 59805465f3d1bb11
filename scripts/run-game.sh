#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display the toolkit would abort with a message about platform plugins; say it
# plainly before spending minutes on a build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "モジモリ needs a graphical desktop, but no display was found (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  exit 1
fi
bash scripts/install-deps.sh
bash scripts/build-game.sh
exec build/mojimori
