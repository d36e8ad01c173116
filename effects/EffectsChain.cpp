#include "EffectsChain.h"

#include "../dsp/FixedPoint.h"
#include "DynamicsMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavorex
{
EffectsChain::EffectsChain()
{
    // Valid memory from the start, so even a chain that is never prepared is safe to run.
    prepare (sampleRate, 0);
}

void EffectsChain::prepare (double rate, int)
{
    sampleRate = rate;
    compressor.prepare (rate);
    limiter.prepare (rate);
    reverb.prepare (rate);
    masterEq.clearMemory();
    unsentEq.clearMemory();
    sendsRunning = false;
    dynamicsDirty = true;
}

void EffectsChain::restartRunningState() noexcept
{
    // The compressor's only state, its envelope, is zero at rest.
    masterEq.restartRunningState();
    unsentEq.restartRunningState();
    limiter.restartRunningState();
    reverb.restartRunningState();
}

void EffectsChain::configureEffects (const float (&rawParams)[kNumParams]) noexcept
{
    // Clamped so that a NaN or out-of-range host value can never reach the integer
    // arithmetic; in-range values pass unchanged.
    float params[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        params[i] = clampParamValue (i, rawParams[i]);

    eqOn = params[kEqOn];
    eqPos = params[kEqPos];
    limOnParam = params[kLimOn];
    masterGain = truncToInt32 (std::pow (10.0, params[kMasterVol] / 20.0) * 16777216.0);

    configureEqualizer (params);
    configureDynamics (params);

    Reverb::Settings r;
    r.on = params[kRevOn] > 0.5f;
    r.type = static_cast<int> (params[kRevType]);
    r.predelay = params[kRevPredelay];
    r.size = params[kRevSize];
    r.decay = params[kRevDecay];
    r.diffusion = params[kRevDiffusion];
    r.hiDamp = params[kRevHiDamp];
    r.lowCut = params[kRevLowCut];
    r.highCut = params[kRevHighCut];
    r.color = params[kRevColor];
    r.amount = params[kRevAmount];
    r.dry = params[kRevDry];
    reverb.configure (r);
}

void EffectsChain::configureEqualizer (const float (&params)[kNumParams]) noexcept
{
    float key[kEqKeySize];
    std::copy (params + kEqLcFreq, params + kEqHcSlope + 1, key);
    key[kEqKeySize - 1] = static_cast<float> (sampleRate);
    if (eqKeyValid && std::equal (key, key + kEqKeySize, eqKey))
        return;
    std::copy (key, key + kEqKeySize, eqKey);
    eqKeyValid = true;
    const auto sections = designEqSections (params, sampleRate);
    masterEq.loadSections (sections);
    unsentEq.loadSections (sections);
}

void EffectsChain::configureDynamics (const float (&params)[kNumParams]) noexcept
{
    Compressor::Settings c;
    c.on = params[kCompOn] > 0.5f;
    c.threshold = params[kCompThresh];
    c.ratio = params[kCompRatio];
    c.attack = params[kCompAttack];
    c.release = params[kCompRelease];
    c.makeup = params[kCompMakeup];
    c.mix = params[kCompMix];

    Limiter::Settings l;
    l.on = params[kLimOn] > 0.5f;
    l.drive = params[kLimDrive];
    l.ceiling = params[kLimCeiling];
    l.release = params[kLimRelease];

    if (! dynamicsDirty && c == compSettings && l == limSettings)
        return;
    compSettings = c;
    limSettings = l;
    dynamicsDirty = false;
    compressor.computeCoefficients (c);
    limiter.computeCoefficients (l);
}

void EffectsChain::runEqualizer (int32_t* left, int32_t* right, int count) noexcept
{
    if (! equalizerRuns())
        return;
    masterEq.process (left, right, count);
}

namespace
{
// The reverb's input: the bus minus its unsent part, in place of the latter.
void subtractUnsent (const int32_t* left, const int32_t* right, int32_t* unsentLeft, int32_t* unsentRight,
                     int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        unsentLeft[i] = clampSample (int64_t { left[i] } - unsentLeft[i]);
        unsentRight[i] = clampSample (int64_t { right[i] } - unsentRight[i]);
    }
}
} // namespace

void EffectsChain::processEffects (int32_t* left, int32_t* right, int32_t* unsentLeft, int32_t* unsentRight,
                                   int count) noexcept
{
    count = std::max (count, 0);
    sendsRunning = true;
    if (eqPos > 0.5f)
    {
        subtractUnsent (left, right, unsentLeft, unsentRight, count);
        reverb.processSend (left, right, unsentLeft, unsentRight, count);
        runEqualizer (left, right, count);
        latestMeters.compGainReduction = compressor.process (left, right, count);
    }
    else
    {
        if (equalizerRuns())
        {
            masterEq.process (left, right, count);
            unsentEq.process (unsentLeft, unsentRight, count);
        }
        latestMeters.compGainReduction = compressor.process (left, right, count, unsentLeft, unsentRight);
        subtractUnsent (left, right, unsentLeft, unsentRight, count);
        reverb.processSend (left, right, unsentLeft, unsentRight, count);
    }

    latestMeters.limGainReduction = limiter.isOn() ? limiter.process (left, right, count) : 0.0f;
}

void EffectsChain::stopSends() noexcept
{
    unsentEq.clearMemory();
    sendsRunning = false;
}

void EffectsChain::processEffects (int32_t* left, int32_t* right, int count) noexcept
{
    count = std::max (count, 0);
    if (eqPos > 0.5f)
    {
        // "Post Reverb": the tail is equalized and compressed too.
        reverb.process (left, right, count);
        runEqualizer (left, right, count);
        latestMeters.compGainReduction = compressor.process (left, right, count);
    }
    else
    {
        runEqualizer (left, right, count);
        latestMeters.compGainReduction = compressor.process (left, right, count);
        reverb.process (left, right, count);
    }

    latestMeters.limGainReduction = limiter.isOn() ? limiter.process (left, right, count) : 0.0f;
}

int32_t softClip (int64_t y) noexcept
{
    constexpr int64_t knee = 12582912;    // 0.75 full scale
    constexpr int64_t headroom = 4194304; // the last quarter up to full scale
    const int64_t a = y < 0 ? -y : y;
    if (a <= knee)
        return static_cast<int32_t> (y);
    const int64_t u = a - knee;
    const int64_t magnitude = knee + (u * headroom) / (u + headroom);
    return static_cast<int32_t> (y < 0 ? -magnitude : magnitude);
}

void EffectsChain::renderOutput (const int32_t* left, const int32_t* right, float* outLeft, float* outRight,
                                 int count) noexcept
{
    constexpr float toFloat = 1.0f / 16777216.0f;
    const bool clip = ! (limOnParam > 0.5f);
    float peak = 0.0f;
    const int32_t* in[2] = { left, right };
    float* out[2] = { outLeft, outRight };
    if (! clip && masterGain == kUnityQ24)
    {
        // At unity volume into the limiter a sample only changes type, and the
        // largest magnitude gives the peak (the conversion keeps their order):
        // loops that run several samples to an instruction.
        uint32_t largest = 0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < count; ++i)
            {
                out[channel][i] = static_cast<float> (in[channel][i]) * toFloat;
                largest = std::max (largest, magnitudeOf (in[channel][i]));
            }
        latestMeters.outputPeak = static_cast<float> (largest) * toFloat;
        return;
    }
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = 0; i < count; ++i)
        {
            const int64_t y = (static_cast<int64_t> (in[channel][i]) * masterGain) >> 24;
            const float v = clip ? static_cast<float> (softClip (y)) * toFloat : static_cast<float> (y) * toFloat;
            out[channel][i] = v;
            const float magnitude = v < 0.0f ? -v : v;
            peak = magnitude > peak ? magnitude : peak;
        }
    }
    latestMeters.outputPeak = peak;
}

bool EffectsChain::restsOnSilence() const noexcept
{
    const bool eqRests =
        ! equalizerRuns() || (masterEq.restsOnSilence() && (! sendsRunning || unsentEq.restsOnSilence()));
    return eqRests && compressor.restsOnSilence() && reverb.restsOnSilence()
           && (! limiter.isOn() || limiter.restsOnSilence());
}

void EffectsChain::passSilence (float* outLeft, float* outRight, int count) noexcept
{
    count = std::max (count, 0);
    reverb.passSilence (count);
    compressor.passSilence();
    latestMeters.compGainReduction = 0.0f;
    latestMeters.limGainReduction = limiter.isOn() ? limiter.passSilence (count) : 0.0f;
    std::fill_n (outLeft, count, 0.0f);
    std::fill_n (outRight, count, 0.0f);
    latestMeters.outputPeak = 0.0f;
}

void EffectsChain::clearEffectMemory() noexcept
{
    reverb.clearMemory();
}
} // namespace kavorex
