#!/usr/bin/env bash
# Builds everything and runs every test: the release build, then the whole DSP
# test suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOREX_SANITIZE=ON -DKAVOREX_PLUGIN=OFF -DKAVOREX_BENCH=OFF
cmake --build build-san -j "$jobs"
(cd build-san && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j "$jobs")
