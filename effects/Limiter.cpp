#include "Limiter.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/Tables.h"
#include "DynamicsMath.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
constexpr int64_t kUnity = int64_t { 1 } << 24;

// The driven sample as stored in the 32-bit delay; only a sample far outside the
// chain's range could need the saturation.
int32_t toStored (int64_t x) noexcept
{
    return static_cast<int32_t> (std::clamp<int64_t> (x, -INT32_MAX, INT32_MAX));
}

} // namespace

int Limiter::lookAheadFor (double rate) noexcept
{
    return std::max (8, truncToInt32 (0.0015 * rate));
}

void Limiter::prepare (double rate)
{
    sampleRate = rate;
    lookAheadLength = lookAheadFor (rate);
    delayLeft.assign (static_cast<size_t> (lookAheadLength + 1), 0);
    delayRight.assign (static_cast<size_t> (lookAheadLength + 1), 0);
    gain = held = static_cast<int32_t> (kUnity);
    holdCounter = 0;
    writeIndex = 0;
}

void Limiter::computeCoefficients (const Settings& s) noexcept
{
    on = s.on;
    drive = static_cast<int32_t> (gainFromLog2 (dbToLog2 (s.drive)));
    ceiling = std::max<int32_t> (1, static_cast<int32_t> (gainFromLog2 (dbToLog2 (s.ceiling))));
    attack = onePoleCoefficient (0.5, sampleRate);
    release = onePoleCoefficient (s.release, sampleRate);
}

float Limiter::reductionDb (int32_t minGain) noexcept
{
    if (minGain >= kUnity)
        return 0.0f;
    return static_cast<float> (-20.0 * std::log10 (std::max (minGain, 1) / 16777216.0));
}

bool Limiter::gainAtRest() const noexcept
{
    // The recovery can stall a step short of unity, where its increment rounds to
    // zero; the gain is at rest there too.
    return held == kUnity && gain <= kUnity && ((int64_t { held - gain } * release) >> 30) == 0;
}

bool Limiter::restsOnSilence() const noexcept
{
    const auto zero = [] (int32_t x) { return x == 0; };
    return gainAtRest() && std::all_of (delayLeft.begin(), delayLeft.end(), zero)
           && std::all_of (delayRight.begin(), delayRight.end(), zero);
}

void Limiter::restartRunningState() noexcept
{
    if (! restsOnSilence())
        return;
    gain = held = static_cast<int32_t> (kUnity);
    holdCounter = 0;
    writeIndex = 0;
}

float Limiter::passSilence (int count) noexcept
{
    if (count <= 0)
        return 0.0f;
    // A silent sample asks for unity gain, which the held gain already is: the
    // hold restarts every sample and the delay only turns.
    holdCounter = lookAheadLength;
    writeIndex = static_cast<int> ((int64_t { writeIndex } + count) % (lookAheadLength + 1));
    return reductionDb (gain);
}

bool Limiter::staysAtRest (const int32_t* left, const int32_t* right, int count) const noexcept
{
    if (! gainAtRest())
        return false;
    if (drive == kUnity)
    {
        // Undriven, each sample is its own magnitude: one vector pass.
        uint32_t peak = 0;
        for (int i = 0; i < count; ++i)
            peak = std::max ({ peak, magnitudeOf (left[i]), magnitudeOf (right[i]) });
        return peak <= static_cast<uint32_t> (ceiling);
    }
    const auto magnitude = [this] (int32_t x) {
        const int64_t driven = toStored ((int64_t { x } * drive) >> 24);
        return driven < 0 ? -driven : driven;
    };
    int64_t peak = 0;
    for (int i = 0; i < count; ++i)
        peak = std::max (peak, std::max (magnitude (left[i]), magnitude (right[i])));
    return peak <= ceiling;
}

template <bool kPlain>
void Limiter::passAtRest (int32_t* left, int32_t* right, int count) noexcept
{
    const auto stored = [this] (int32_t x) { return kPlain ? toStored (x) : toStored ((int64_t { x } * drive) >> 24); };
    const auto out = [this] (int32_t delayed) {
        return kPlain ? std::clamp (delayed, -ceiling, ceiling) : atGain (delayed);
    };
    // In runs up to the end of the delay, where its index wraps.
    for (int done = 0; done < count;)
    {
        const int n = std::min (count - done, lookAheadLength + 1 - writeIndex);
        int32_t* __restrict l = left + done;
        int32_t* __restrict r = right + done;
        int32_t* __restrict dl = delayLeft.data() + writeIndex;
        int32_t* __restrict dr = delayRight.data() + writeIndex;
        for (int i = 0; i < n; ++i)
        {
            const int32_t xL = stored (l[i]), xR = stored (r[i]);
            l[i] = out (dl[i]);
            r[i] = out (dr[i]);
            dl[i] = xL;
            dr[i] = xR;
        }
        writeIndex = writeIndex + n > lookAheadLength ? 0 : writeIndex + n;
        done += n;
    }
    if (count > 0)
        holdCounter = lookAheadLength;
}

float Limiter::process (int32_t* left, int32_t* right, int count) noexcept
{
    // The usual block: no peak above the ceiling and the gain at rest. Every
    // sample then asks for unity gain, which the held gain already is: the hold
    // restarts, the gain stays, and the delay passes through at that gain.
    if (staysAtRest (left, right, count))
    {
        // Undriven at unity gain, the samples pass unchanged but for the clamps.
        if (drive == kUnity && gain == kUnity)
            passAtRest<true> (left, right, count);
        else
            passAtRest<false> (left, right, count);
        return count > 0 ? reductionDb (gain) : 0.0f;
    }

    int32_t minGain = static_cast<int32_t> (kUnity);
    for (int i = 0; i < count; ++i)
    {
        const int32_t xL = toStored ((int64_t { left[i] } * drive) >> 24);
        const int32_t xR = toStored ((int64_t { right[i] } * drive) >> 24);

        const int64_t p = std::max (std::llabs (xL), std::llabs (xR));
        const int32_t target =
            p > ceiling ? static_cast<int32_t> ((int64_t { ceiling } * kUnity) / p) : static_cast<int32_t> (kUnity);

        // A deeper reduction is taken at once and kept while its peak is in the delay.
        if (held >= target)
        {
            held = target;
            holdCounter = lookAheadLength;
        }
        else if (--holdCounter <= 0)
        {
            held = target;
            holdCounter = 0;
        }

        const int32_t coefficient = held < gain ? attack : release;
        gain += static_cast<int32_t> ((int64_t { held - gain } * coefficient) >> 30);
        minGain = std::min (minGain, gain);

        const int32_t delayedL = delayLeft[static_cast<size_t> (writeIndex)];
        const int32_t delayedR = delayRight[static_cast<size_t> (writeIndex)];
        delayLeft[static_cast<size_t> (writeIndex)] = xL;
        delayRight[static_cast<size_t> (writeIndex)] = xR;
        writeIndex = writeIndex == lookAheadLength ? 0 : writeIndex + 1;

        left[i] = atGain (delayedL);
        right[i] = atGain (delayedR);
    }
    return reductionDb (minGain);
}
} // namespace kavorex
