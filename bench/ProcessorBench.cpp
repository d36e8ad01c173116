// The performance report: the whole plug-in path (processor, engine, effects,
// output stage) at 48 kHz in host blocks of 256, and the cost of the message-
// thread operations a host or the editor triggers. One iteration of a render
// benchmark is one second of audio, so
//   x_realtime = seconds of audio rendered per second of computation,
//   core%      = share of one core that real-time playback takes.
// Run: build/bench/kavorex_bench --benchmark_filter=Report

#include "ProcessorBenchSupport.h"
#include "dsp/FixedPoint.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

namespace kavorex
{
namespace
{
void setAllDefaults (KavorexProcessor& processor)
{
    for (int i = 0; i < kNumParams; ++i)
        setPlain (processor, i, kParamSpecs[i].defaultValue);
}

void effectsOff (KavorexProcessor& processor)
{
    for (int index : { kEqOn, kCompOn, kLimOn, kRevOn })
        setPlain (processor, index, 0.0f);
}

void everyEffectOn (KavorexProcessor& processor)
{
    setPlain (processor, kEqOn, 1.0f);
    setPlain (processor, kEqLcSlope, 2.0f);
    setPlain (processor, kEqHcSlope, 2.0f);
    for (int gain : { kEqLowGain, kEqB1Gain, kEqB2Gain, kEqB3Gain, kEqB4Gain, kEqHighGain })
        setPlain (processor, gain, 3.0f);
    setPlain (processor, kCompOn, 1.0f);
    setPlain (processor, kLimOn, 1.0f);
    setPlain (processor, kRevOn, 1.0f);
    setPlain (processor, kRevType, 5.0f); // "Reverse", the costliest type
}

// Everything on in the voice: overtone, skin, LP24 noise with sweep, band-pass
// filter with envelope, drive, bit and rate reduction (Vintage mode is set by the caller).
void heaviestVoice (KavorexProcessor& processor)
{
    const std::initializer_list<std::pair<int, float>> settings = {
        { kToneWave, 3.0f },    { kToneShape, 40.0f },  { kToneOver, 50.0f },   { kSkinLevel, 50.0f },
        { kNoiseLevel, 60.0f }, { kNoiseFilter, 0.0f }, { kNoiseSweep, 3.0f },  { kNoiseReso, 40.0f },
        { kFiltType, 2.0f },    { kFiltEnv, 2.0f },     { kFiltReso, 40.0f },   { kDrive, 50.0f },
        { kBits, 12.0f },       { kRate, 20000.0f },    { kAmpDecay, 8000.0f }, { kNoiseDecay, 5000.0f }
    };
    for (const auto& [index, value] : settings)
        setPlain (processor, index, value);
}

void Report_1_IdleInstance (benchmark::State& state)
{
    auto processor = preparedProcessor(); // the first factory preset, no note
    renderSeconds (state, *processor, {});
}

void Report_2_OneDefaultVoice (benchmark::State& state)
{
    auto processor = preparedProcessor();
    setAllDefaults (*processor);
    setPlain (*processor, kAmpDecay, 8000.0f); // long enough to sound the whole second
    setPlain (*processor, kNoiseDecay, 5000.0f);
    renderSeconds (state, *processor, [] (juce::MidiBuffer& midi, int block) {
        if (block == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
    });
}

void Report_3_MasterVolumeOnly (benchmark::State& state)
{
    auto processor = preparedProcessor();
    setAllDefaults (*processor);
    effectsOff (*processor);
    setPlain (*processor, kMasterVol, -6.0f);
    renderSeconds (state, *processor, {});
}

void Report_4_FactoryKickPatternEightVoices (benchmark::State& state)
{
    auto processor = preparedProcessor();
    const auto& factory = processor->presets().banks().front().presets;
    int kick = 0;
    while (kick < static_cast<int> (factory.size()) && factory[static_cast<size_t> (kick)].category != "Kick")
        ++kick;
    processor->presets().loadPreset (kick);
    processor->setPolyphony (8);
    // Eight keys struck together on every beat at 240 bpm: eight voices sound at once.
    renderSeconds (state, *processor, [] (juce::MidiBuffer& midi, int block) {
        if (block % 47 == 0)
            for (int key = 0; key < 8; ++key)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + key, (juce::uint8) 120), key * 4);
    });
    state.SetLabel (factory[static_cast<size_t> (kick)].name.toStdString());
}

void Report_5_TwentyFourHeaviestVoicesAllEffects (benchmark::State& state)
{
    auto processor = preparedProcessor();
    setAllDefaults (*processor);
    heaviestVoice (*processor);
    everyEffectOn (*processor);
    processor->setEngineMode (1);
    juce::AudioBuffer<float> warmUp (2, kBlock);
    juce::MidiBuffer none;
    processor->processBlock (warmUp, none); // takes the parameters in

    auto& engine = processor->engineForTesting();
    renderSeconds (state, *processor, {}, [&engine] {
        // All 24 voices at once, past the polyphony setting, as stealing can leave them.
        for (int i = 0; i < SynthEngine::kNumVoices; ++i)
        {
            uint32_t seeds[Voice::kSeedCount];
            uint32_t s = 0x9E3779B1u * static_cast<uint32_t> (i + 2) + 1u;
            for (auto& seed : seeds)
                seed = s = xorshift (s);
            engine.voices()[i].start (engine.voiceParams(), 36 + i, 110, seeds);
        }
    });
}

// A busy drum pattern on the default sound: 16th notes at 120 bpm, each step
// one key of a sweep over 36 to 51, with a kick on steps 0, 8 and 10, a snare
// on 4 and 12 and a hat on every even step, each let go after 100 ms, at
// varied velocities. Two to six voices sound at once, as in a song.
void Report_28_DrumPatternDefaultSound (benchmark::State& state)
{
    auto processor = preparedProcessor();
    setAllDefaults (*processor);
    constexpr int kStepSamples = 6000; // a 16th note at 120 bpm, 48 kHz
    constexpr int kHoldSamples = 4800; // 100 ms
    struct Hit
    {
        int key, velocity;
    };
    int64_t blockStart = 0;
    renderSeconds (state, *processor, [&blockStart] (juce::MidiBuffer& midi, int) {
        const int64_t blockEnd = blockStart + kBlock;
        // The steps whose note-on or note-off falls in this block.
        for (int64_t step = blockStart / kStepSamples - 1; step * kStepSamples < blockEnd; ++step)
        {
            if (step < 0)
                continue;
            const int inBar = static_cast<int> (step % 16);
            Hit hits[4];
            int count = 0;
            hits[count++] = { 36 + inBar, 50 + (inBar * 37) % 70 };
            if (inBar == 0 || inBar == 8 || inBar == 10)
                hits[count++] = { 36, 120 - inBar };
            if (inBar == 4 || inBar == 12)
                hits[count++] = { 38, 100 + inBar };
            if (inBar % 2 == 0)
                hits[count++] = { 42, 40 + (inBar * 11) % 60 };
            const int64_t on = step * kStepSamples, off = on + kHoldSamples;
            for (int h = 0; h < count; ++h)
            {
                if (on >= blockStart && on < blockEnd)
                    midi.addEvent (juce::MidiMessage::noteOn (1, hits[h].key, (juce::uint8) hits[h].velocity),
                                   static_cast<int> (on - blockStart));
                if (off >= blockStart && off < blockEnd)
                    midi.addEvent (juce::MidiMessage::noteOff (1, hits[h].key), static_cast<int> (off - blockStart));
            }
        }
        blockStart = blockEnd;
    });
}

// An instance that has played: one hit of "CLAP SNARE" through its reverb,
// then silence, measured from 10 s after the hit (the tail has ended by then).
void Report_21_SilenceAfterAHit (benchmark::State& state)
{
    auto processor = preparedProcessor();
    const auto& factory = processor->presets().banks().front().presets;
    for (size_t i = 0; i < factory.size(); ++i)
        if (factory[i].name == "CLAP SNARE")
            processor->presets().loadPreset (static_cast<int> (i));
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 120), 0);
    processor->processBlock (buffer, midi);
    midi.clear();
    for (int block = 0; block < 10 * kBlocksPerSecond; ++block)
        processor->processBlock (buffer, midi);
    renderSeconds (state, *processor, {});
}

void Report_6_ConstructProcessor (benchmark::State& state)
{
    ensureBenchEnvironment();
    for (auto _ : state)
    {
        KavorexProcessor processor; // parameter tree, factory bank, first preset applied
        benchmark::DoNotOptimize (&processor);
    }
}

void Report_7_StateRoundTrip (benchmark::State& state)
{
    auto processor = preparedProcessor();
    for (auto _ : state)
    {
        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    }
}

void Report_8_ApplyPreset (benchmark::State& state)
{
    auto processor = preparedProcessor();
    const int count = processor->getNumPrograms();
    int next = 0;
    for (auto _ : state)
    {
        processor->presets().loadPreset (next);
        next = (next + 1) % count;
    }
}

// The worst callback at a high host rate: the reverb has sounded for longer than
// its memory holds, then one block brings all-sound-off (controller 123) on as
// many channels as the argument says, as hosts send it when the transport
// stops. One iteration is that one callback.
void Report_15_AllSoundOffCallback (benchmark::State& state)
{
    ensureBenchEnvironment();
    const double rate = static_cast<double> (state.range (0));
    const int channels = static_cast<int> (state.range (1));
    KavorexProcessor processor;
    processor.prepareToPlay (rate, kBlock);
    setPlain (processor, kRevOn, 1.0f);
    setPlain (processor, kRevType, 5.0f); // "Reverse": the largest memory
    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer notes, silence;
    notes.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 120), 0);
    for (int channel = 1; channel <= channels; ++channel)
        silence.addEvent (juce::MidiMessage::controllerEvent (channel, 123, 0), 0);
    const int blocksToFillMemory = static_cast<int> (3.0 * rate / kBlock) + 1;

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int block = 0; block < blocksToFillMemory; ++block)
        {
            auto midi = block % 64 == 0 ? notes : juce::MidiBuffer();
            processor.processBlock (buffer, midi);
        }
        auto midi = silence;
        state.ResumeTiming();
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }
}
} // namespace

BENCHMARK (Report_1_IdleInstance)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_2_OneDefaultVoice)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_3_MasterVolumeOnly)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_4_FactoryKickPatternEightVoices)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_5_TwentyFourHeaviestVoicesAllEffects)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_6_ConstructProcessor)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_7_StateRoundTrip)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_8_ApplyPreset)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_21_SilenceAfterAHit)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_28_DrumPatternDefaultSound)->Unit (benchmark::kMillisecond);
BENCHMARK (Report_15_AllSoundOffCallback)
    ->Unit (benchmark::kMillisecond)
    ->ArgNames ({ "rate", "channels" })
    ->Args ({ 192000, 1 })
    ->Args ({ 192000, 16 })
    ->Args ({ 384000, 1 })
    ->Args ({ 384000, 16 })
    ->Iterations (12);
} // namespace kavorex
