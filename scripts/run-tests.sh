#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
#   1. the normal build: core, media, front-end tests (offscreen) and the benchmarks' smoke run;
#   2. the same tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
#   3. every fuzz target for FUZZ_SECONDS (default 60) seconds;
#   4. the end-to-end run of the real executable under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

echo "== 1. build and test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOJIMORI_WERROR=ON
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --timeout 900 -j "$jobs"

echo "== 2. sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOJIMORI_WERROR=ON -DMOJIMORI_SANITIZE=ON -DMOJIMORI_BUILD_BENCH=OFF
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 1800 -j "$jobs"

echo "== 3. fuzzing"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build build-fuzz --parallel "$jobs"
bash fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-60}"

echo "== 4. end to end"
unset QT_QPA_PLATFORM
bash tests/e2e/run.sh build-test
