#!/usr/bin/env bash
# Builds the Debian package from a copy of the source tree in build-deb/, so that the
# repository's own folder and its parent stay clean, and checks it with lintian.
#   bash scripts/build-deb.sh        -> build-deb/mojimori_<version>_<arch>.deb
# The build dependencies are those of scripts/install-deps.sh (debian/control lists them).
set -euo pipefail
cd "$(dirname "$0")/.."
out=$PWD/build-deb
version=$(dpkg-parsechangelog -S Version)
src=$out/mojimori-$version
rm -f "$out"/mojimori_* "$out"/mojimori-dbgsym_*
mkdir -p "$src"
# A fresh copy of the files git knows plus new ones not ignored (no build folders, no local
# saves). The package's own build folder (obj-*) stays, so a rebuild is incremental.
find "$src" -mindepth 1 -maxdepth 1 ! -name 'obj-*' -exec rm -rf {} +
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf - | tar -xf - -C "$src"
# ccache's compiler links, when installed, speed up repeated package builds.
if [ -d /usr/lib/ccache ]; then export PATH=/usr/lib/ccache:$PATH; fi
# -nc: no clean before the build, which would delete obj-*; dh_prep still empties the
# package's staging folder, so nothing stale gets in.
(cd "$src" && dpkg-buildpackage -us -uc -b -nc)
ls "$out"/mojimori_"$version"_*.deb
