#!/usr/bin/env bash
# Builds everything and runs every test three times over:
#   build/       the release build: every test, the host test included;
#                the editor suite (label "editor") runs on a virtual X display,
#                since dialogs are windows (xvfb-run, installed by setup.sh);
#                then the release packages made from it (tools/package.sh) are
#                checked as a user receives them (tests/package);
#   build-san/   the whole suite again under AddressSanitizer and
#                UndefinedBehaviorSanitizer (no recovery: the first report fails);
#   build-fuzz/  the libFuzzer targets (clang): their seed corpus replayed and a
#                bounded, seeded round of mutations.
# First of all, the code must be laid out as .clang-format says, and the
# committed factory table must be what its generator writes from the designs
# and level trims, so that neither is edited without the other.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

bash tools/check-format.sh

generated_table=$(mktemp)
trap 'rm -f "$generated_table"' EXIT
python3 tools/factory/generate.py --out "$generated_table"
if ! cmp -s "$generated_table" presets/FactoryPresetTable.cpp; then
  echo "presets/FactoryPresetTable.cpp is not what tools/factory/generate.py writes:" >&2
  diff -u presets/FactoryPresetTable.cpp "$generated_table" | head -40 >&2 || true
  echo "run python3 tools/factory/generate.py (or undo the table's hand edit)" >&2
  exit 1
fi

jobs=$(nproc)
sanitizer_env=(UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=0)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" -LE editor)
# One editor test at a time: tests that share a display take the keyboard
# focus from each other, and an open menu closes when its process loses it.
(cd build && xvfb-run -a ctest --output-on-failure -L editor)
# The packages from this build: tools/package.sh alone makes them from a clean one.
bash tools/package.sh build
bash tests/package/check-package.sh build

# The host test is left out here: it needs the plug-in bundles and a second
# copy of the JUCE modules (see tests/CMakeLists.txt).
cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOREX_SANITIZE=ON -DKAVOREX_BENCH=OFF
cmake --build build-san -j "$jobs" --target kavorex_all_tests
(cd build-san && env "${sanitizer_env[@]}" ctest --output-on-failure -j "$jobs" -LE editor)
(cd build-san && env "${sanitizer_env[@]}" xvfb-run -a ctest --output-on-failure -L editor)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOREX_FUZZ=ON -DKAVOREX_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target kavorex_fuzz_targets
(cd build-fuzz && env "${sanitizer_env[@]}" ctest --output-on-failure -j "$jobs")
