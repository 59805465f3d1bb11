#!/usr/bin/env bash
# Builds モジモリ for the browser into one folder, build-web/site (or $MOJIMORI_WEB_BUILD/site):
# the page, the game core as WebAssembly, and the pictures and sounds the desktop build draws.
# Installs what is missing first: Debian's emscripten and Node.js, and the page's npm packages
# as its lock file pins them.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
out=${MOJIMORI_WEB_BUILD:-$root/build-web}
site=$out/site
jobs=${MOJIMORI_JOBS:-2}

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi

# ---- what is missing ----
# The desktop build's packages: the artwork is drawn by a host tool built with Qt.
bash "$root/scripts/install-deps.sh"
missing=()
dpkg-query -W -f='${Status}' emscripten 2>/dev/null | grep -q "install ok installed" || missing+=(emscripten)
# Node.js may come from elsewhere, with its own npm (Debian's npm package then cannot be
# installed beside it): only what is missing as a command is installed.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
# The site's smaller media: the opaque background as JPEG (cjpeg), the sounds as MP3 (lame)...
command -v cjpeg >/dev/null || missing+=(libjpeg-turbo-progs)
command -v lame >/dev/null || missing+=(lame)
# ... and the PNGs without a byte to spare (lossless).
command -v optipng >/dev/null || missing+=(optipng)
# The site's text precompressed for the server (gzip is always there).
command -v brotli >/dev/null || missing+=(brotli)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update
  "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
# A Node.js from elsewhere earlier on the PATH hides Debian's modules from emscripten's
# optimiser.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# Debian's emscripten keeps its compiled system libraries in a shared cache; a user who cannot
# write there gets one in the build folder.
if [ -z "${EM_CACHE:-}" ] && [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE=$out/em-cache
fi

# ---- the artwork and sounds, drawn by the desktop build's generator ----
cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMOJIMORI_BUILD_TESTS=OFF -DMOJIMORI_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/host" --target mojimori_media --parallel "$jobs"

# ---- the core as WebAssembly ----
emcmake cmake -S "$root" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMOJIMORI_BUILD_TESTS=OFF -DMOJIMORI_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/wasm" --target mojimori_web --parallel "$jobs"

# ---- the page ----
# The page's types of the messages between it and the core, made from their declaration.
node "$root/web/tools/wire-types.mjs"
rm -rf "$out/ts"
(cd "$root/web" && npm ci --no-audit --no-fund >/dev/null && npx --no-install tsc -p tsconfig.json --outDir "$out/ts")

# ---- one folder ----
rm -rf "$site"
mkdir -p "$site/js" "$site/data" "$site/icons"
# The page's modules; first.js is no module but the page's first script, written into the page
# below.
for f in "$out"/ts/*.js; do
  [ "$(basename "$f")" = first.js ] || cp "$f" "$site/js/"
done
# Into the page, so that its first frame waits for no further request: the style sheet, the
# first script (after the game area: it draws the background before any module runs), and the
# list of modules it starts once that is on the screen.
node -e '
  const fs = require("fs");
  const path = require("path");
  const [page, out, style, first, ...modules] = process.argv.slice(1);
  const inline = (text) => {
    if (/<\/(script|style)/i.test(text)) throw new Error("a file written into the page would end its element");
    return text;
  };
  const list = JSON.stringify(modules.map((f) => `js/${path.basename(f)}`).filter((f) => f !== "js/first.js"));
  const parts = {
    // The style sheet of the page, then the one of the summary and the worksheet (web/learning.css).
    "<link rel=\"stylesheet\" href=\"style.css\">": `<style>\n${inline(fs.readFileSync(style, "utf8"))}\n${inline(fs.readFileSync(path.join(path.dirname(style), "learning.css"), "utf8"))}</style>`,
    "<!-- modules -->": `<script type="application/json" id="modules">${list}</script>`,
    "<!-- first.js -->": `<script>\n${inline(fs.readFileSync(first, "utf8"))}</script>`,
  };
  let html = fs.readFileSync(page, "utf8");
  for (const [marker, text] of Object.entries(parts)) {
    if (!html.includes(marker)) throw new Error(`index.html has no ${marker}`);
    html = html.replace(marker, () => text);
  }
  fs.writeFileSync(out, html);
' "$root/web/index.html" "$site/index.html" "$root/web/style.css" "$out/ts/first.js" "$out"/ts/*.js
cp "$out/wasm/web/mojimori.js" "$out/wasm/web/mojimori.wasm" "$site/"
for f in "$out"/host/data/*; do
  case "$f" in *.bmp|*.jpg|*.png|*.wav) cp "$f" "$site/data/" ;; esac
done
# The pictures, sounds and icons smaller than the desktop keeps them (only the site's copies),
# and the list of what the page loads (data/media.json).
node "$root/web/tools/media.mjs" "$site/data"
rm -rf "$out/icons"
cp -r "$out/host/icons" "$out/icons"
for f in "$out"/icons/*.png; do optipng -quiet -o2 "$f"; done
# The list in the page as well, read without a further request, and the background's preload.
node -e '
  const fs = require("fs");
  const media = JSON.parse(fs.readFileSync(process.argv[2], "utf8"));
  const list = JSON.stringify(media).replace(/</g, "\\u003c");
  const background = media.pictures.find((p) => p.name === "Haikei.bmp");
  if (!background || !/^[\w.@-]+$/.test(background.file)) throw new Error("media.json lists no background");
  let html = fs.readFileSync(process.argv[1], "utf8");
  for (const [marker, text] of [
    ["<!-- media.json -->", `<script type="application/json" id="media">${list}</script>`],
    ["<!-- background -->", `<link rel="preload" as="image" href="data/${background.file}" fetchpriority="high">`],
  ]) {
    if (!html.includes(marker)) throw new Error(`index.html has no ${marker}`);
    html = html.replace(marker, () => text);
  }
  fs.writeFileSync(process.argv[1], html);
' "$site/index.html" "$site/data/media.json"
# Installable and playable offline: the manifest, the icons and the service worker.
bash "$root/scripts/web-offline.sh" "$site" "$out/icons"
# ---- compressed copies ----
# Beside each file that compresses (the core, the page, its modules, the lists, the SVG icon):
# FILE.br and FILE.gz, which scripts/serve-web.mjs (and a real server: web/README.md) sends
# to a browser that takes them. The pictures and sounds are compressed already. A copy is
# kept only when it is smaller.
find "$site" -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.json' \
  -o -name '*.webmanifest' -o -name '*.svg' -o -name '*.css' -o -name '*.txt' \) -print0 |
  xargs -0 -P "$jobs" -I{} sh -c 'gzip -9 -n -k -f "$1" && brotli -q 11 -k -f "$1" &&
    for c in "$1.gz" "$1.br"; do [ "$(stat -c %s "$c")" -lt "$(stat -c %s "$1")" ] || rm -f "$c"; done' sh {}
echo "The site is in $site"
