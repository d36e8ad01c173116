// Cost of the drum voice: one second of sound per iteration. The decays are
// lengthened so that every voice sounds for the whole second.

#include "synth/SynthEngine.h"
#include "dsp/Tables.h"
#include "dsp/SimdLevel.h"
#include "tests/SimdLevels.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace kavorex
{
namespace
{
// Every report says which SIMD level its rows measured (a row that names a
// level in its own name measured that one); KAVOREX_SIMD forces another. Read
// as the level is chosen at start: this may run before the library's own choice.
const bool pathReported = [] {
    benchmark::AddCustomContext ("simd_level", simdLevelName (simdLevelAtStart()));
    return true;
}();

using Settings = std::initializer_list<std::pair<int, float>>;

const Settings kLongDecays = { { kAmpDecay, 8000.0f }, { kNoiseDecay, 5000.0f } };

const Settings kDefaultSound = {};
const Settings kToneKick = { { kToneWave, 0.0f },   { kTonePitch, 55.0f }, { kBendAmount, 24.0f },
                             { kNoiseLevel, 0.0f }, { kClickLevel, 0.0f }, { kDrive, 0.0f } };
const Settings kNoiseSnare = { { kToneWave, 1.0f },    { kTonePitch, 190.0f }, { kNoiseType, 1.0f },
                               { kNoiseLevel, 80.0f }, { kNoiseFilter, 2.0f }, { kNoiseReso, 30.0f },
                               { kFiltType, 3.0f },    { kFiltCutoff, 120.0f } };
const Settings kMetalHat = { { kToneLevel, 0.0f },   { kNoiseType, 3.0f },   { kNoiseLevel, 100.0f },
                             { kNoiseColor, 70.0f }, { kNoiseFilter, 3.0f }, { kNoiseCutoff, 7000.0f },
                             { kClickType, 1.0f } };
// Everything on: overtone, skin, LP24 noise with sweep, band-pass voice filter with
// envelope, drive, bit and rate reduction, Vintage mode.
const Settings kHeaviest = { { kToneWave, 3.0f },   { kToneShape, 40.0f },  { kToneOver, 50.0f },
                             { kSkinLevel, 50.0f }, { kNoiseLevel, 60.0f }, { kNoiseFilter, 0.0f },
                             { kNoiseSweep, 3.0f }, { kNoiseReso, 40.0f },  { kFiltType, 2.0f },
                             { kFiltEnv, 2.0f },    { kFiltReso, 40.0f },   { kDrive, 50.0f },
                             { kBits, 12.0f },      { kRate, 20000.0f } };

void configure (SynthEngine& engine, const Settings& sound, int engineMode)
{
    engine.prepare (48000.0, 512);
    for (const auto& [index, value] : kLongDecays)
        engine.setParameter (index, value);
    for (const auto& [index, value] : sound)
        engine.setParameter (index, value);
    engine.setEngineMode (engineMode);
    engine.updateVoiceParams();
}

void startVoices (SynthEngine& engine, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t seeds[Voice::kSeedCount];
        uint32_t s = 0x9E3779B1u * static_cast<uint32_t> (i + 2) + 1u;
        for (auto& seed : seeds)
            seed = s = xorshift (s);
        engine.voices()[i].start (engine.voiceParams(), 36 + i, 110, seeds);
    }
}

// False, with the row marked as skipped, where this processor lacks the path's instructions.
bool pathRuns (benchmark::State& state, SimdLevel path)
{
    if (simdLevelAvailable (path))
        return true;
    state.SkipWithError ("this processor lacks the instruction set");
    return false;
}

// Voices rendered directly at the 96 kHz internal rate (no decimator, no effects),
// on the given voice path: the one in use unless the row names another (_scalar,
// _avx2, or _lanes for the widest this processor runs).
void renderVoicesDirectly (benchmark::State& state, const Settings& sound, int engineMode, int voices,
                           SimdLevel path = simdLevel())
{
    if (! pathRuns (state, path))
        return;
    const SimdLevelScope scope (path);
    SynthEngine engine;
    configure (engine, sound, engineMode);
    std::vector<int32_t> left (1024), right (1024);
    for (auto _ : state)
    {
        startVoices (engine, voices);
        for (int done = 0; done < 96000; done += 1000)
            engine.renderVoices (left.data(), right.data(), 1000);
        benchmark::DoNotOptimize (left.data());
    }
}

// The whole engine at 48 kHz (voices at 96 kHz, decimator, effects).
void renderThroughEngine (benchmark::State& state, const Settings& sound, int engineMode, int voices,
                          SimdLevel path = simdLevel())
{
    if (! pathRuns (state, path))
        return;
    const SimdLevelScope scope (path);
    SynthEngine engine;
    configure (engine, sound, engineMode);
    std::vector<float> left (512), right (512);
    for (auto _ : state)
    {
        startVoices (engine, voices);
        for (int done = 0; done < 48000; done += 480)
            engine.render (left.data(), right.data(), 480);
        benchmark::DoNotOptimize (left.data());
    }
}
} // namespace

BENCHMARK_CAPTURE (renderVoicesDirectly, default_voice, kDefaultSound, 0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, tone_kick, kToneKick, 0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, noise_snare, kNoiseSnare, 0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, metal_hat, kMetalHat, 0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest, kHeaviest, 1, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x24, kHeaviest, 1, 24)->Unit (benchmark::kMillisecond);
// The same on each path, against the scalar reference.
const SimdLevel kLanes = widestSimdLevel();
BENCHMARK_CAPTURE (renderVoicesDirectly, default_voice_scalar, kDefaultSound, 0, 1, SimdLevel::Scalar)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x24_scalar, kHeaviest, 1, 24, SimdLevel::Scalar)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x24_lanes, kHeaviest, 1, 24, kLanes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x24_avx2, kHeaviest, 1, 24, SimdLevel::Avx2)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x2, kHeaviest, 1, 2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, heaviest_x2_lanes, kHeaviest, 1, 2, kLanes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, default_x8, kDefaultSound, 0, 8)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, default_x8_scalar, kDefaultSound, 0, 8, SimdLevel::Scalar)
    ->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderVoicesDirectly, default_x8_lanes, kDefaultSound, 0, 8, kLanes)->Unit (benchmark::kMillisecond);

// The engine alone (decimator and the default effects): subtracted from the
// rows below, it leaves the cost of the voices themselves.
BENCHMARK_CAPTURE (renderThroughEngine, no_voice, kDefaultSound, 0, 0)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderThroughEngine, default_voice, kDefaultSound, 0, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderThroughEngine, heaviest, kHeaviest, 1, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderThroughEngine, heaviest_x24, kHeaviest, 1, 24)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (renderThroughEngine, heaviest_x24_lanes, kHeaviest, 1, 24, kLanes)->Unit (benchmark::kMillisecond);
} // namespace kavorex
