#!/usr/bin/env bash
# The browser tests: Debian's chromium, headless, driven by playwright-core (pinned in
# package-lock.json; it never downloads a browser) against the site scripts/build-web.sh
# built: the game (game.test.mjs), the shell (shell.test.mjs), touch and the screen reader
# (touch.test.mjs), 学習の記録 and プリント (learning.test.mjs), its store (store.test.mjs) and
# the browser's edges (edges.test.mjs: files given in a row, the service worker, the server, new
# builds, damaged and later stores). Screenshots go to
# build-web/screenshots. The last line counts the tests.
#   bash tests/web/run.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
if [ ! -d node_modules/playwright-core ] || [ ! -d node_modules/ts-fsrs ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
# The memory model's oracle: the pinned ts-fsrs still makes the table the core tests check
# the game's scheduler against (tests/core/data/fsrs_oracle.json). Under a second.
node fsrs-oracle.mjs --check
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# The shell's tests compare the menus with the session's tree, which the test build's
# mojimori_wire_dump writes (MOJIMORI_WIRE_DUMP names another).
node --test --test-concurrency=1 --test-reporter=spec --test-reporter-destination=stdout \
  --test-reporter=tap --test-reporter-destination="$log" game.test.mjs shell.test.mjs touch.test.mjs learning.test.mjs store.test.mjs edges.test.mjs || status=$?
pass=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log" | tail -n 1)
fail=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log" | tail -n 1)
skipped=$(sed -n 's/^# skipped \([0-9]*\)$/\1/p' "$log" | tail -n 1)
echo "browser tests: ${pass:-0} passed, ${fail:-0} failed, ${skipped:-0} skipped"
exit $status
