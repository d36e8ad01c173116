#!/usr/bin/env bash
# A long fuzzing campaign on every fuzz target (or the ones named), all at once,
# for the given number of seconds each. Much longer than the bounded round that
# tools/test.sh runs: use it before a release or after touching a reader.
#
#   bash tools/fuzz-campaign.sh SECONDS [TARGET...]
#
# Targets: kavorex_fuzz_bank_file, kavorex_fuzz_kit_file, kavorex_fuzz_plugin_state,
# kavorex_fuzz_settings_file. Each starts from its committed seed corpus and
# grows its own corpus under build-fuzz/campaign/TARGET/ (kept between
# campaigns, never committed). An input that crashes, trips a sanitizer, leaks,
# or runs longer than a few seconds (a hang) is a finding: it is kept in
# build-fuzz/campaign/TARGET/findings/ and the campaign exits with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || ! [[ $1 =~ ^[0-9]+$ ]]; then
  echo "usage: bash tools/fuzz-campaign.sh SECONDS [TARGET...]" >&2
  exit 2
fi
seconds=$1
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(kavorex_fuzz_bank_file kavorex_fuzz_kit_file kavorex_fuzz_plugin_state kavorex_fuzz_settings_file)

# Each target's seed corpus is the folder named after it: kavorex_fuzz_kit_file
# starts from tests/fuzz/corpus/kit_file. Checked before anything is built, so
# a mistyped target stops the campaign instead of seeding it with every corpus.
corpus_of() {
  echo "tests/fuzz/corpus/${1#kavorex_fuzz_}"
}
for target in "${targets[@]}"; do
  if ! [[ $target =~ ^kavorex_fuzz_[a-z_]+$ ]] || ! [ -d "$(corpus_of "$target")" ]; then
    echo "unknown target $target (no seed corpus $(corpus_of "$target"))" >&2
    exit 2
  fi
done

bash tools/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVOREX_FUZZ=ON -DKAVOREX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target "${targets[@]}"

export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
pids=()
for target in "${targets[@]}"; do
  work=build-fuzz/campaign/$target
  mkdir -p "$work/corpus" "$work/findings"
  echo "fuzzing $target for $seconds s (log: $work/log.txt)"
  # -fork keeps going after a finding, so one campaign reports every kind of fault.
  build-fuzz/tests/fuzz/$target "$work/corpus" "$(corpus_of "$target")" \
    -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -dict=tests/fuzz/xml.dict \
    -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -artifact_prefix="$work/findings/" -print_final_stats=1 >"$work/log.txt" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

status=0
for target in "${targets[@]}"; do
  work=build-fuzz/campaign/$target
  last=$(grep '^#[0-9]*:' "$work/log.txt" | tail -1)
  runs=$(echo "$last" | sed -n 's/^#\([0-9]*\):.*/\1/p')
  faults=$(echo "$last" | sed -n 's/.*oom\/timeout\/crash: \([0-9/]*\).*/\1/p')
  findings=$(find "$work/findings" -type f | wc -l)
  echo "$target: ${runs:-0} runs, corpus $(ls "$work/corpus" | wc -l) inputs, oom/timeout/crash ${faults:-?}, $findings findings kept"
  [ "$findings" -eq 0 ] || status=1
done
exit $status
