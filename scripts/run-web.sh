#!/usr/bin/env bash
# Serves the browser build (bash scripts/build-web.sh) on this computer only and prints its
# address: compressed as build-web.sh made it, with the headers a real server needs
# (scripts/serve-web.mjs; web/README.md, "Serving the site"). PORT picks the port (8640 unless set); MOJIMORI_WEB_BUILD the build folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
site=${MOJIMORI_WEB_BUILD:-$root/build-web}/site
port=${PORT:-8640}
if [ ! -f "$site/index.html" ]; then
  echo "No site in $site: run bash scripts/build-web.sh first." >&2
  exit 1
fi
echo "モジモリ: http://localhost:$port/  (Ctrl+C stops the server)"
exec node "$root/scripts/serve-web.mjs" "$site" "$port" 127.0.0.1
