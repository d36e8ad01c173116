#include "effects/EffectsChain.h"
#include "dsp/FixedPoint.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavorex
{
// Cost of the master chain per second of stereo audio at 48 kHz: one iteration
// renders one second in blocks of 256, so the time per iteration divided by one
// second is the share of a core.
namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kSeconds = 1;

void fillDefaults (float (&params)[kNumParams])
{
    for (int i = 0; i < kNumParams; ++i)
        params[i] = kParamSpecs[i].defaultValue;
}

void runSecond (benchmark::State& state, const float (&params)[kNumParams], bool silent)
{
    EffectsChain chain;
    chain.prepare (kRate, kBlock);
    chain.configureEffects (params);

    const int length = static_cast<int> (kRate) * kSeconds;
    std::vector<int32_t> sourceL (static_cast<size_t> (length)), sourceR (static_cast<size_t> (length));
    uint32_t x = 1;
    for (int i = 0; i < length && ! silent; ++i)
    {
        // A hit every quarter second, decaying over about 50 ms.
        const int t = i % 12000;
        const int32_t envelope = t < 2400 ? (1 << 24) - t * 6990 : 0;
        x = xorshift (x);
        sourceL[static_cast<size_t> (i)] =
            static_cast<int32_t> ((int64_t { static_cast<int32_t> (x) >> 7 } * envelope) >> 24);
        sourceR[static_cast<size_t> (i)] = sourceL[static_cast<size_t> (i)] / 2;
    }

    std::vector<int32_t> left (kBlock), right (kBlock);
    std::vector<float> outL (kBlock), outR (kBlock);
    for (auto _ : state)
    {
        for (int start = 0; start < length; start += kBlock)
        {
            std::copy_n (sourceL.begin() + start, kBlock, left.begin());
            std::copy_n (sourceR.begin() + start, kBlock, right.begin());
            chain.processEffects (left.data(), right.data(), kBlock);
            chain.renderOutput (left.data(), right.data(), outL.data(), outR.data(), kBlock);
        }
        benchmark::DoNotOptimize (outL.data());
    }
    state.counters["core%"] = benchmark::Counter (kSeconds / 100.0, benchmark::Counter::kIsIterationInvariantRate
                                                                        | benchmark::Counter::kInvert);
}

void BM_FullChain (benchmark::State& state)
{
    float params[kNumParams];
    fillDefaults (params);
    params[kEqLcSlope] = 2.0f;
    params[kEqHcSlope] = 2.0f;
    for (int gain : { kEqLowGain, kEqB1Gain, kEqB2Gain, kEqB3Gain, kEqB4Gain, kEqHighGain })
        params[gain] = 3.0f;
    params[kCompOn] = 1.0f;
    params[kLimOn] = 1.0f;
    params[kRevOn] = 1.0f;
    params[kRevType] = static_cast<float> (state.range (0));
    runSecond (state, params, false);
}

// The default reverb with every other effect off: what the drum sounds' room
// costs on its own.
void BM_DefaultReverbAlone (benchmark::State& state)
{
    float params[kNumParams];
    fillDefaults (params);
    params[kLimOn] = 0.0f;
    params[kRevOn] = 1.0f;
    runSecond (state, params, false);
}

// No voice sounding, reverb and limiter on (the defaults).
void BM_IdleDefaults (benchmark::State& state)
{
    float params[kNumParams];
    fillDefaults (params);
    runSecond (state, params, true);
}
} // namespace

BENCHMARK (BM_FullChain)->DenseRange (0, 6)->ArgName ("revType")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_DefaultReverbAlone)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_IdleDefaults)->Unit (benchmark::kMillisecond);
} // namespace kavorex
