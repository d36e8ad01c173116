#!/usr/bin/env bash
# Checks that every C++ file the repository tracks is laid out as .clang-format
# says; with --fix, lays them out. The factory table is left to its generator,
# and the layer check's planted fixtures are not code.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inl' \
  | grep -v -e '^tests/layers/planted/' -e '^presets/FactoryPresetTable.cpp$')

if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi

if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "the files above are not laid out as .clang-format says: run bash tools/check-format.sh --fix" >&2
  exit 1
fi
