// The render tool fed very dense MIDI: 200,000 events (note-ons and note-offs
// cycling over the sixteen drum notes, about a hundred on each sample they
// fall on) in one second at 48 kHz, on the first factory preset, rendered for
// two seconds in host blocks of 512 and 4096. Filling a block's buffer must
// cost what its events cost, not the square of them.
// Run: build/bench/kavorex_bench --benchmark_filter=RenderTool

#include "BenchEnvironment.h"
#include "render/Renderer.h"

#include <benchmark/benchmark.h>

namespace kavorex
{
namespace
{
constexpr int kRate = 48000;
constexpr int kEvents = 200000;

RenderScript denseScript()
{
    RenderScript script;
    for (int i = 0; i < kEvents; ++i)
    {
        // 1920 distinct times in the second, as a file at 960 ticks a quarter and 120 bpm holds them.
        const auto tick = static_cast<juce::int64> (i) * 1920 / kEvents;
        const int note = 36 + (i / 2) % 16;
        script.events.push_back ({ tick * kRate / 1920, i % 2 == 0
                                                            ? juce::MidiMessage::noteOn (1, note, (juce::uint8) 100)
                                                            : juce::MidiMessage::noteOff (1, note) });
    }
    script.lastSample = script.events.back().sample;
    return script;
}

void RenderTool_DenseMidi (benchmark::State& state)
{
    ensureBenchEnvironment();
    const auto script = denseScript();
    const int block = static_cast<int> (state.range (0));
    KavorexProcessor processor;
    for (auto _ : state)
    {
        const auto audio = renderWithProcessor (processor, kRate, block, script, { 2.0 });
        benchmark::DoNotOptimize (audio.getReadPointer (0));
    }
    state.SetItemsProcessed (state.iterations() * kEvents);
}
} // namespace

BENCHMARK (RenderTool_DenseMidi)->ArgName ("block")->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
} // namespace kavorex
