#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Without a display the toolkit would abort with a message about platform plugins; say it
# plainly before spending minutes on a build.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "モジモリの起動には画面が必要ですが、ディスプレイが見つかりません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。" >&2
  exit 1
fi
bash scripts/install-deps.sh
bash scripts/build-game.sh
exec build/mojimori
