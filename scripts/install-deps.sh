#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test. Only what is missing
# is installed; run as root or with sudo available.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libqt6multimedia6
  libgl-dev libxkbcommon-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimpleini-dev
  libicu-dev libfontconfig-dev
  fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho fontconfig qt6-translations-l10n
  xvfb xdotool x11-utils xauth desktop-file-utils appstream hyperfine time strace
  # The first-frame probe (perf/) is built with the tests when Xlib's DAMAGE extension is there.
  libxdamage-dev
  clang libclang-rt-14-dev
  emscripten nodejs
  ccache debhelper dpkg-dev fakeroot lintian
  # The core tests check the idiom sets' readings against edict and the school kanji against
  # KANJIDIC (scripts/school-kanji.sh).
  edict kanjidic
  # The browser tests: Debian's own chromium, driven by playwright-core from npm.
  chromium
  # The worksheet's PDF is checked with poppler's pdfinfo and pdftoppm.
  poppler-utils
)
# The browser build: Debian's emscripten and a Node.js with npm. A Node.js from another source
# (NodeSource's, say) carries its own npm and conflicts with Debian's npm package.
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update
"${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
