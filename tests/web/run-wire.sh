#!/usr/bin/env bash
# The declared wire between the core and the page (web/wire/wire.schema.json) against both
# sides: every message the core's real code writes validates, the page's types are made from
# it, and the core reads the page's events as declared. Needs Node.js and the packages pinned in
# package-lock.json (ajv).
#   bash tests/web/run-wire.sh path/to/mojimori_wire_dump
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dump=$(realpath "$1")
cd "$here"
if [ ! -d node_modules/ajv ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
MOJIMORI_WIRE_DUMP=$dump exec node --test --test-reporter=spec wire.test.mjs
