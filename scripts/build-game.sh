#!/usr/bin/env bash
# The one build a player gets. The README's first command (scripts/run-game.sh) and CI both
# build through here, so CI builds exactly what a player builds: build/mojimori, Release,
# default warnings (never errors), no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMOJIMORI_BUILD_TESTS=OFF -DMOJIMORI_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build --parallel
