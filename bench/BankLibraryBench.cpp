// A large library: 100 user banks of 276 presets each (1.1 MB files, as the
// editor writes them) in the data folder. Measured once, in milliseconds and
// megabytes: the first instance's construction and its first sounding block,
// the reading of every bank (on the library's thread), each further instance's
// construction, and the memory the library holds.
// Run: build/bench/kavorex_bench --benchmark_filter=Report_27

#include "BenchEnvironment.h"
#include "plugin/KavorexProcessor.h"
#include "presets/BankFile.h"
#include "presets/FactoryPresets.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>

namespace kavorex
{
namespace
{
constexpr int kBanks = 100;

double heapMegabytes()
{
    return static_cast<double> (mallinfo2().uordblks) / (1024.0 * 1024.0);
}

double millisecondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - start).count();
}

std::vector<juce::File> writeBanks()
{
    auto bank = buildFactoryBank();
    bank.readOnly = false;
    std::vector<juce::File> files;
    for (int i = 0; i < kBanks; ++i)
    {
        bank.name = "Library " + juce::String (i);
        files.push_back (PresetManager::getDataFolder().getChildFile ("library-" + juce::String (i) + ".kvbank"));
        writeBankFile (bank, files.back());
    }
    return files;
}

void Report_27_AHundredUserBanks (benchmark::State& state)
{
    ensureBenchEnvironment();
    const auto files = writeBanks();
    for (auto _ : state)
    {
        const double heapBefore = heapMegabytes();
        const auto start = std::chrono::steady_clock::now();
        auto first = std::make_unique<KavorexProcessor>();
        const double constructMs = millisecondsSince (start);
        first->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        first->processBlock (buffer, midi);
        const double soundingMs = millisecondsSince (start);

        first->presets().banks().shared().waitUntilLoaded();
        const double loadedMs = millisecondsSince (start);
        const double libraryMb = heapMegabytes() - heapBefore;

        constexpr int kFurther = 15;
        const auto further = std::chrono::steady_clock::now();
        std::vector<std::unique_ptr<KavorexProcessor>> others;
        for (int i = 0; i < kFurther; ++i)
            others.push_back (std::make_unique<KavorexProcessor>());
        const double furtherMs = millisecondsSince (further) / kFurther;

        state.counters["first_construct_ms"] = constructMs;
        state.counters["first_sounding_block_ms"] = soundingMs;
        state.counters["all_banks_read_ms"] = loadedMs;
        state.counters["further_construct_ms"] = furtherMs;
        state.counters["library_and_first_instance_MB"] = libraryMb;
        state.counters["presets"] = static_cast<double> (kBanks * 276);
        others.clear();
        first.reset();
    }
    for (const auto& file : files)
        file.deleteFile();
}
} // namespace

BENCHMARK (Report_27_AHundredUserBanks)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace kavorex
