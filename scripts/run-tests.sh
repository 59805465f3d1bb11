#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless:
#   1. the test build (Release, warnings are errors): core, media, front-end tests (offscreen)
#      and the benchmarks' smoke run, and the core built to WebAssembly (emscripten) with the
#      same scripted games and texts checked natively and under Node.js (tests/equivalence);
#   2. the player's build, through the same script as the README's first command, and the same
#      configuration with clang (Debian's clang 14 must build what a packager builds);
#   3. the same tests under AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer;
#   4. every fuzz target for FUZZ_SECONDS (default 60) seconds;
#   5. the end-to-end run: the first command itself, the player's executable under Xvfb, and
#      the Debian package built, checked with lintian, installed, played and purged;
#   6. the browser build, played in Debian's chromium, headless (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
# Builds 1 and 2 differ only in -Werror and the test targets. With paths taken relative to
# the tree and -Werror left out of the hash, ccache compiles the game's sources once, for the
# test build. That build comes first, so every cached object in this run's namespace was
# compiled with -Werror and a warning can never hide behind a cache hit.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=$PWD CCACHE_IGNOREOPTIONS=-Werror CCACHE_NAMESPACE=mojimori-tests
fi
start=$SECONDS
step() { echo "== $1 (at $((SECONDS - start)) s)"; }

step "1. build and test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOJIMORI_WERROR=ON "${launcher[@]}"
cmake --build build-test --parallel "$jobs"
ctest --test-dir build-test --output-on-failure --timeout 900 -j "$jobs"

step "2. the player's build"
bash scripts/build-game.sh
# The same options as build-game.sh, with clang; its own ccache namespace, since its objects
# are no use to GCC's.
CCACHE_NAMESPACE=mojimori-clang cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER=clang++ -DMOJIMORI_BUILD_TESTS=OFF -DMOJIMORI_BUILD_BENCH=OFF "${launcher[@]}"
CCACHE_NAMESPACE=mojimori-clang cmake --build build-clang --parallel "$jobs"

step "3. sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMOJIMORI_WERROR=ON -DMOJIMORI_SANITIZE=ON -DMOJIMORI_BUILD_BENCH=OFF "${launcher[@]}"
cmake --build build-asan --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure --timeout 1800 -j "$jobs"

step "4. fuzzing"
cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}"
cmake --build build-fuzz --parallel "$jobs"
bash fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-60}"

step "5. end to end"
unset QT_QPA_PLATFORM
bash tests/e2e/run.sh build

step "6. the browser game in chromium"
bash scripts/build-web.sh
bash tests/web/run.sh
step "all passed"
