#include "Compressor.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/Tables.h"
#include "DynamicsMath.h"

#include <algorithm>

namespace kavorex
{
void Compressor::prepare (double rate) noexcept
{
    sampleRate = rate;
    envelope = 0;
}

void Compressor::computeCoefficients (const Settings& s) noexcept
{
    on = s.on;
    threshold = dbToLog2 (s.threshold);
    slope = s.ratio > 1.0f ? roundToInt32 ((1.0 - 1.0 / s.ratio) * 65536.0) : 0;
    attack = onePoleCoefficient (s.attack, sampleRate);
    release = onePoleCoefficient (s.release, sampleRate);
    makeup = dbToLog2 (s.makeup);
    mix = roundToInt32 (s.mix / 100.0 * 32768.0);
}

int32_t Compressor::levelOf (uint32_t m) noexcept
{
    if (m == 0)
        return -40 * 65536;
    m = std::min (m, 0x7fffffffu);
    const int n = 31 - __builtin_clz (m); // position of the highest set bit
    const uint32_t u = m << (30 - n);
    const uint32_t i = (u >> 20) & 1023u;
    const uint32_t f = (u >> 10) & 1023u;
    static const int32_t* const table = sharedTables().log2;
    return (n - 24) * 65536 + table[i] + ((table[i + 1] - table[i]) * static_cast<int32_t> (f) >> 10);
}

int32_t Compressor::wantedReduction (int32_t level) const noexcept
{
    constexpr int32_t halfKnee = kKnee / 2;
    const int64_t over = int64_t { level } - threshold;
    if (over > halfKnee)
        return static_cast<int32_t> ((slope * over) >> 16);
    if (over > -halfKnee)
    {
        const int64_t x = over + halfKnee;
        return static_cast<int32_t> (((x * x) / (2 * kKnee)) * slope >> 16);
    }
    return 0;
}

bool Compressor::restsOnSilence() const noexcept
{
    return ! on || (envelope == 0 && wantedReduction (levelOf (0)) == 0);
}

void Compressor::passSilence() noexcept
{
    if (! on)
        envelope = 0;
}

float Compressor::process (int32_t* left, int32_t* right, int count) noexcept
{
    return run<false> (left, right, count, nullptr, nullptr);
}

float Compressor::process (int32_t* left, int32_t* right, int count, int32_t* followLeft, int32_t* followRight) noexcept
{
    return run<true> (left, right, count, followLeft, followRight);
}

template <bool Follow>
float Compressor::run (int32_t* left, int32_t* right, int count, int32_t* followLeft, int32_t* followRight) noexcept
{
    if (! on)
    {
        envelope = 0; // so that switching on starts without reduction
        return 0.0f;
    }

    const uint32_t* exp2 = sharedTables().exp2;
    int32_t maxEnvelope = 0;
    // Only the wet part carries the makeup, so mix 0 returns the dry signal exactly.
    const auto apply = [this] (int64_t x, int64_t gain) {
        const int64_t wet = (x * gain) >> 24;
        return mix < 32768 ? clampSample (x + (((wet - x) * mix) >> 15)) : clampSample (wet);
    };
    for (int i = 0; i < count; ++i)
    {
        const int64_t l = left[i], r = right[i];
        const uint64_t peak = static_cast<uint64_t> (std::max (l < 0 ? -l : l, r < 0 ? -r : r));
        const int32_t target =
            wantedReduction (levelOf (static_cast<uint32_t> (std::min<uint64_t> (peak, 0x7fffffff))));

        const int32_t coefficient = envelope < target ? attack : release;
        envelope += static_cast<int32_t> ((int64_t { target - envelope } * coefficient) >> 30);
        maxEnvelope = std::max (maxEnvelope, envelope);

        const int64_t gain = gainFromLog2 (exp2, makeup - envelope);
        left[i] = apply (l, gain);
        right[i] = apply (r, gain);
        if constexpr (Follow)
        {
            followLeft[i] = apply (followLeft[i], gain);
            followRight[i] = apply (followRight[i], gain);
        }
    }
    return count > 0 ? static_cast<float> (maxEnvelope * (1.0 / 65536.0) * 6.0206) : 0.0f;
}
} // namespace kavorex
