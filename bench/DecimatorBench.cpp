// Cost of bringing the oversampled voice bus back to the host rate: one
// iteration takes one second of one channel at 48 kHz (96 000 bus samples in
// blocks of 512) through the halfband decimator.

#include "synth/HalfbandDecimator.h"
#include "dsp/FixedPoint.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavorex
{
namespace
{
void decimateSecond (benchmark::State& state, bool widest)
{
    constexpr int kOutputs = 48000, kBlock = 256;
    std::vector<int32_t> bus (2 * kOutputs), out (kBlock);
    uint32_t x = 1;
    for (auto& sample : bus)
        sample = static_cast<int32_t> (x = xorshift (x)) >> 5; // a loud bus, within its limit
    HalfbandDecimator decimator;
    decimator.useWidestVersion (widest);
    for (auto _ : state)
    {
        for (int start = 0; start < kOutputs; start += kBlock)
            decimator.process (bus.data() + 2 * start, out.data(), kBlock);
        benchmark::DoNotOptimize (out.data());
    }
}

void BM_HalfbandDecimator (benchmark::State& state)
{
    decimateSecond (state, true);
}

void BM_HalfbandDecimatorPortable (benchmark::State& state)
{
    decimateSecond (state, false);
}
} // namespace

BENCHMARK (BM_HalfbandDecimator)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HalfbandDecimatorPortable)->Unit (benchmark::kMicrosecond);
} // namespace kavorex
