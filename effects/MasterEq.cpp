#include "MasterEq.h"

#include "../engine/FixedPoint.h"

namespace
{
constexpr double kQ26 = 67108864.0;
constexpr int64_t kErrorMask = (int64_t { 1 } << 26) - 1;
} // namespace

void MasterEq::loadSections (const EqSections& sections) noexcept
{
    numActive = 0;
    for (int k = 0; k < kNumEqSections; ++k)
    {
        const EqSection& s = sections[k];
        Stage& stage = stages[k];
        stage.b0 = roundToInt32 (s.b0 * kQ26);
        stage.b1 = roundToInt32 (s.b1 * kQ26);
        stage.b2 = roundToInt32 (s.b2 * kQ26);
        stage.a1 = roundToInt32 (s.a1 * kQ26);
        stage.a2 = roundToInt32 (s.a2 * kQ26);

        const bool nowActive = ! s.isIdentity();
        if (nowActive && ! stage.active)
            stage.channel[0] = stage.channel[1] = ChannelState {};
        stage.active = nowActive;
        numActive += nowActive ? 1 : 0;
    }
}

void MasterEq::runSection (const Stage& s, ChannelState& stL, ChannelState& stR, int32_t* left, int32_t* right,
                          int count) noexcept
{
    // Both channels in one loop: their recursions are independent, so the
    // processor can overlap them.
    const int64_t b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2;
    int32_t lx1 = stL.x1, lx2 = stL.x2, ly1 = stL.y1, ly2 = stL.y2;
    int32_t rx1 = stR.x1, rx2 = stR.x2, ry1 = stR.y1, ry2 = stR.y2;
    int64_t lError = stL.error, rError = stR.error;
    for (int i = 0; i < count; ++i)
    {
        const int32_t lx = left[i], rx = right[i];
        const int64_t lAcc = b0 * lx + b1 * lx1 + b2 * lx2 - a1 * ly1 - a2 * ly2 + lError;
        const int64_t rAcc = b0 * rx + b1 * rx1 + b2 * rx2 - a1 * ry1 - a2 * ry2 + rError;
        const int32_t ly = clampSample (lAcc >> 26);
        const int32_t ry = clampSample (rAcc >> 26);
        // Carry only what the shift dropped: feeding back the clamped excess too
        // would grow without bound while the section saturates.
        lError = lAcc & kErrorMask;
        rError = rAcc & kErrorMask;
        lx2 = lx1;
        lx1 = lx;
        ly2 = ly1;
        ly1 = ly;
        rx2 = rx1;
        rx1 = rx;
        ry2 = ry1;
        ry1 = ry;
        left[i] = ly;
        right[i] = ry;
    }
    stL = { lx1, lx2, ly1, ly2, lError };
    stR = { rx1, rx2, ry1, ry2, rError };
}

void MasterEq::process (int32_t* left, int32_t* right, int count) noexcept
{
    // Each section is causal and feeds only the next, so running it over the whole
    // block before the next section gives the same samples as going sample by sample.
    for (auto& stage : stages)
    {
        if (! stage.active)
            continue;
        runSection (stage, stage.channel[0], stage.channel[1], left, right, count);
    }
}
