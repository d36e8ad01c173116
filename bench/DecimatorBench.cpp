// Cost of bringing the oversampled voice bus back to the host rate: one
// iteration takes one second of one channel at 48 kHz (96 000 bus samples in
// blocks of 512) through the halfband decimator.

#include "synth/HalfbandDecimator.h"
#include "dsp/FixedPoint.h"
#include "dsp/SimdLevel.h"
#include "tests/SimdLevels.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace kavorex
{
namespace
{
// On the level in use, or on the scalar one.
void decimateSecond (benchmark::State& state, SimdLevel level)
{
    constexpr int kOutputs = 48000, kBlock = 256;
    std::vector<int32_t> bus (2 * kOutputs), out (kBlock);
    uint32_t x = 1;
    for (auto& sample : bus)
        sample = static_cast<int32_t> (x = xorshift (x)) >> 5; // a loud bus, within its limit
    const SimdLevelScope scope (level);
    HalfbandDecimator decimator;
    for (auto _ : state)
    {
        for (int start = 0; start < kOutputs; start += kBlock)
            decimator.process (bus.data() + 2 * start, out.data(), kBlock);
        benchmark::DoNotOptimize (out.data());
    }
}

void BM_HalfbandDecimator (benchmark::State& state)
{
    decimateSecond (state, simdLevel());
}

void BM_HalfbandDecimatorPortable (benchmark::State& state)
{
    decimateSecond (state, SimdLevel::Scalar);
}
} // namespace

BENCHMARK (BM_HalfbandDecimator)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_HalfbandDecimatorPortable)->Unit (benchmark::kMicrosecond);
} // namespace kavorex
