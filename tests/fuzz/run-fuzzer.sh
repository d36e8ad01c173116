#!/usr/bin/env bash
# Runs one fuzz target for CTest: either replays its committed seed corpus, or
# mutates it for a bounded, seeded number of runs. New inputs go to a scratch
# folder in the build tree, never into the committed corpus.
#   run-fuzzer.sh replay <fuzzer> <corpus>
#   run-fuzzer.sh mutate <fuzzer> <corpus> <work folder> <seed> <runs> <dictionary>
set -euo pipefail
mode=$1 fuzzer=$2 corpus=$3

if [ "$mode" = replay ]; then
  exec "$fuzzer" -runs=0 "$corpus"
fi

work=$4 seed=$5 runs=$6 dictionary=$7
rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
echo "fuzzing with -seed=$seed -runs=$runs"
exec "$fuzzer" "$work/corpus" "$corpus" -seed="$seed" -runs="$runs" -max_total_time=40 -timeout=10 \
  -rss_limit_mb=2048 -dict="$dictionary" -artifact_prefix="$work/artifacts/" -print_final_stats=1
