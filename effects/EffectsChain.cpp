#include "EffectsChain.h"

#include <cmath>
#include <cstdlib>

EffectsChain::EffectsChain() = default;

void EffectsChain::prepare (double rate, int)
{
    sampleRate = rate;
}

void EffectsChain::configureEffects (const float (&params)[kNumParams]) noexcept
{
    limiterOn = params[kLimOn] > 0.5f;
    limOnParam = params[kLimOn];
    eqPos = params[kEqPos];
}

void EffectsChain::processEffects (int32_t*, int32_t*, int) noexcept
{
    compGainReduction.store (0.0f);
    limGainReduction.store (0.0f);
}

int32_t softClip (int32_t y) noexcept
{
    constexpr int64_t knee = 12582912;     // 0.75 full scale
    constexpr int64_t headroom = 4194304;  // the last quarter up to full scale
    const int64_t a = std::llabs (static_cast<int64_t> (y));
    if (a <= knee)
        return y;
    const int64_t u = a - knee;
    const int64_t magnitude = knee + (u * headroom) / (u + headroom);
    return static_cast<int32_t> (y < 0 ? -magnitude : magnitude);
}

void EffectsChain::renderOutput (const int32_t* left, const int32_t* right, float* outLeft, float* outRight,
                                 int count, int32_t masterGain) noexcept
{
    constexpr float toFloat = 1.0f / 16777216.0f;
    const bool clip = ! (limOnParam > 0.5f);
    float peak = 0.0f;
    const int32_t* in[2] = { left, right };
    float* out[2] = { outLeft, outRight };
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < count; ++i)
        {
            int32_t y = static_cast<int32_t> ((static_cast<int64_t> (in[channel][i]) * masterGain) >> 24);
            if (clip)
                y = softClip (y);
            const float v = static_cast<float> (y) * toFloat;
            out[channel][i] = v;
            peak = std::fmax (peak, std::fabs (v));
        }
    }
    outputPeak.store (peak);
}

void EffectsChain::clearEffectMemory() noexcept {}
