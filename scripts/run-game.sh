#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOJIMORI_BUILD_TESTS=OFF -DMOJIMORI_BUILD_BENCH=OFF
cmake --build build --parallel
exec build/mojimori
