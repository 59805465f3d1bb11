#!/usr/bin/env bash
# Makes a built site installable and playable offline: the web app manifest and the game's
# icons go in, and the service worker is written with the list of every file of the site
# and a hash of their contents, so that each new build is a new worker and a new cache.
#   bash scripts/web-offline.sh SITE_DIR ICON_DIR
# SITE_DIR: the built site (index.html, the module, pictures, sounds); ICON_DIR: the icons
# the media generator wrote (mojimori.svg, mojimori-SIZE.png).
set -euo pipefail
site=${1:?site folder}
icons=${2:?icon folder}
root=$(cd "$(dirname "$0")/.." && pwd)
tsc="$root/web/node_modules/.bin/tsc"
[ -x "$tsc" ] || { echo "web-offline: TypeScript is missing: run scripts/build-web.sh" >&2; exit 1; }

mkdir -p "$site/icons"
cp "$icons/mojimori.svg" "$site/icons/"
for size in 180 192 512; do cp "$icons/mojimori-$size.png" "$site/icons/"; done
cp "$root/web/manifest.webmanifest" "$site/"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tsc" -p "$root/web/worker/tsconfig.json" --outDir "$work"

# Every file of the site but the worker itself, as paths relative to the site; the page
# itself also under "./", the address a home-screen start opens.
rm -f "$site/sw.js"
# The precompressed copies (.gz, .br) are the same files for the server, not the site's.
(cd "$site" && find . -type f ! -name '*.map' ! -name '*.gz' ! -name '*.br' -printf '%P\n' | LC_ALL=C sort) > "$work/files"
(cd "$site" && tr '\n' '\0' < "$work/files" | xargs -0 sha256sum) > "$work/hashes"
version=$(sha256sum < "$work/hashes" | cut -c1-16)
# Each file's hash too: the worker keeps what the page already fetched only when it is this
# build's file.
node -e '
  const fs = require("fs");
  const hashes = {};
  for (const line of fs.readFileSync(process.argv[1], "utf8").split("\n").filter(Boolean)) {
    const [hash, file] = [line.slice(0, 64), line.slice(66)];
    hashes[file] = hash;
  }
  hashes["./"] = hashes["index.html"];
  // The page is kept once, under "./" (the worker answers index.html with it too).
  const files = ["./", ...Object.keys(hashes).filter((f) => f !== "./" && f !== "index.html")];
  const head = "const MOJIMORI_SITE = " + JSON.stringify({ version: process.argv[2], files, hashes }) + ";\n";
  fs.writeFileSync(process.argv[4], head + fs.readFileSync(process.argv[3], "utf8"));
' "$work/hashes" "$version" "$work/sw.js" "$site/sw.js"
echo "web-offline: $(wc -l < "$work/files") files cached by the service worker, version $version"
