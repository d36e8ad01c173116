// New sounds from the menu: learning the factory bank (the spans of a
// category and the peaks of all 276 hits, once per process), then one
// Randomize and one Vary, each with its level trim.
// Run: build/bench/kavorex_bench --benchmark_filter=Report_2[4-6]

#include "presets/FactoryPresets.h"
#include "variation/SoundVariation.h"

#include <benchmark/benchmark.h>

namespace kavorex
{
namespace
{
void Report_24_LearnTheFactoryBank (benchmark::State& state)
{
    const auto bank = buildFactoryBank();
    for (auto _ : state)
    {
        SoundVariation variation (bank);
        benchmark::DoNotOptimize (variation.bankPeakRange());
        benchmark::DoNotOptimize (variation.randomize ("Snare", 1));
    }
    state.SetLabel ("276 peaks, the Snare spans and one Randomize");
}

void Report_25_Randomize (benchmark::State& state)
{
    SoundVariation variation (buildFactoryBank());
    variation.randomize ("Snare", 0);
    juce::int64 seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize (variation.randomize ("Snare", seed++));
}

void Report_26_VaryLarge (benchmark::State& state)
{
    const auto bank = buildFactoryBank();
    SoundVariation variation (bank);
    const auto sound = soundValuesOf (bank.presets[40]);
    variation.vary (sound, VaryAmount::Large, bank.presets[40].category, 0);
    juce::int64 seed = 1;
    for (auto _ : state)
        benchmark::DoNotOptimize (variation.vary (sound, VaryAmount::Large, bank.presets[40].category, seed++));
}
} // namespace

BENCHMARK (Report_24_LearnTheFactoryBank)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_25_Randomize)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_26_VaryLarge)->Unit (benchmark::kMillisecond);
} // namespace kavorex
