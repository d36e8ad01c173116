#pragma once

// What the processor benchmarks share: the host's rate and block, parameter
// setting through the host interface, and rendering whole seconds.

#include "BenchEnvironment.h"
#include "plugin/KavorexProcessor.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace kavorex
{
constexpr double kHostRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kBlocksPerSecond = 188; // 188 x 256 = 48128 samples, just over one second

inline void setPlain (KavorexProcessor& processor, int index, float value)
{
    auto* param = processor.getParameters()[index];
    param->setValueNotifyingHost (processor.parameters().getParameter (kParamSpecs[index].id)->convertTo0to1 (value));
}

using Events = std::function<void (juce::MidiBuffer&, int block)>;

// Renders one second per iteration with the given MIDI per block.
inline void renderSeconds (benchmark::State& state, KavorexProcessor& processor, const Events& events,
                           const std::function<void()>& everySecond = {})
{
    juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), kBlock);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (auto _ : state)
    {
        if (everySecond)
            everySecond();
        for (int block = 0; block < kBlocksPerSecond; ++block)
        {
            midi.clear();
            if (events)
                events (midi, block);
            processor.processBlock (buffer, midi);
        }
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
    const double audioSeconds = kBlocksPerSecond * kBlock / kHostRate;
    state.counters["x_realtime"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["core%"] = benchmark::Counter (audioSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate
                                                                            | benchmark::Counter::kInvert);
}

inline std::unique_ptr<KavorexProcessor> preparedProcessor()
{
    ensureBenchEnvironment();
    auto processor = std::make_unique<KavorexProcessor>();
    processor->prepareToPlay (kHostRate, kBlock);
    return processor;
}
} // namespace kavorex
