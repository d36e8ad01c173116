#include "HalfbandDecimator.h"

#include "FixedPoint.h"

const int32_t HalfbandDecimator::kCoefficients[kTaps] = {
    -252, 0, 1320, 0, -3813, 0, 8718, 0, -17377, 0, 31529, 0, -53373, 0, 85672, 0,
    -132000, 0, 197289, 0, -289125, 0, 420940, 0, -620876, 0, 962112, 0, -1714659, 0, 5318204,
    8388608,
    5318204, 0, -1714659, 0, 962112, 0, -620876, 0, 420940, 0, -289125, 0, 197289, 0, -132000,
    0, 85672, 0, -53373, 0, 31529, 0, -17377, 0, 8718, 0, -3813, 0, 1320, 0, -252
};

void HalfbandDecimator::reset() noexcept
{
    for (auto& h : history)
        h = 0;
    writeIndex = 0;
}

void HalfbandDecimator::push (int32_t sample) noexcept
{
    history[writeIndex] = sample;
    history[writeIndex + kTaps] = sample;
    writeIndex = writeIndex == kTaps - 1 ? 0 : writeIndex + 1;
}

void HalfbandDecimator::process (const int32_t* in, int32_t* out, int outCount) noexcept
{
    for (int i = 0; i < outCount; ++i)
    {
        push (in[2 * i]);
        push (in[2 * i + 1]);

        // Only the even taps and the centre are non-zero.
        const int32_t* x = history + writeIndex;
        int64_t acc = static_cast<int64_t> (kCoefficients[31]) * x[31];
        for (int k = 0; k < 31; k += 2)
            acc += static_cast<int64_t> (kCoefficients[k]) * (static_cast<int64_t> (x[k]) + x[kTaps - 1 - k]);
        out[i] = clampSample ((acc + (1 << 23)) >> 24);
    }
}
