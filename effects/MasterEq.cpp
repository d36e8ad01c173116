#include "MasterEq.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/SimdLevel.h"

namespace kavorex
{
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

bool MasterEq::restsOnSilence() const noexcept
{
    for (const Stage& stage : stages)
        for (const ChannelState& c : stage.channel)
            if ((c.x1 | c.x2 | c.y1 | c.y2) != 0 || (c.error >> 26) != 0)
                return false;
    return true;
}

void MasterEq::clearMemory() noexcept
{
    for (Stage& stage : stages)
        stage.channel[0] = stage.channel[1] = ChannelState {};
}

void MasterEq::restartRunningState() noexcept
{
    // Section by section: an inactive one is cleared when it turns active anyway.
    for (Stage& stage : stages)
    {
        bool resting = true;
        for (const ChannelState& c : stage.channel)
            resting = resting && (c.x1 | c.x2 | c.y1 | c.y2) == 0;
        if (resting || ! stage.active)
            stage.channel[0] = stage.channel[1] = ChannelState {};
    }
}

namespace
{
// One section on one channel, with its coefficients and memory in locals.
struct Biquad
{
    int64_t b0, b1, b2, a1, a2;
    int32_t x1, x2, y1, y2;
    int64_t error;

    int32_t step (int32_t x) noexcept
    {
        const int64_t acc = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2 + error;
        const int32_t y = clampSample (acc >> 26);
        // Carry only what the shift dropped: feeding back the clamped excess too
        // would grow without bound while the section saturates.
        error = acc & kErrorMask;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};
} // namespace

template <int Sections>
void MasterEq::runSections (Stage* const* group, int32_t* left, int32_t* right, int count) noexcept
{
    // Both channels and up to two sections in one loop: the channels' recursions
    // are independent, so the processor can overlap them, and the samples between
    // the two sections stay in registers.
    Biquad l[Sections], r[Sections];
    for (int k = 0; k < Sections; ++k)
    {
        const Stage& s = *group[k];
        const ChannelState& cl = s.channel[0];
        const ChannelState& cr = s.channel[1];
        l[k] = { s.b0, s.b1, s.b2, s.a1, s.a2, cl.x1, cl.x2, cl.y1, cl.y2, cl.error };
        r[k] = { s.b0, s.b1, s.b2, s.a1, s.a2, cr.x1, cr.x2, cr.y1, cr.y2, cr.error };
    }
    for (int i = 0; i < count; ++i)
    {
        int32_t lx = left[i], rx = right[i];
        for (int k = 0; k < Sections; ++k)
        {
            lx = l[k].step (lx);
            rx = r[k].step (rx);
        }
        left[i] = lx;
        right[i] = rx;
    }
    for (int k = 0; k < Sections; ++k)
    {
        group[k]->channel[0] = { l[k].x1, l[k].x2, l[k].y1, l[k].y2, l[k].error };
        group[k]->channel[1] = { r[k].x1, r[k].x2, r[k].y1, r[k].y2, r[k].error };
    }
}

void MasterEq::process (int32_t* left, int32_t* right, int count) noexcept
{
    // Each section is causal and feeds only the next, so running it (or a pair)
    // over the whole block before the next gives the same samples as going
    // sample by sample.
    Stage* active[kNumEqSections];
    int n = 0;
    for (auto& stage : stages)
        if (stage.active)
            active[n++] = &stage;
    if (runsAvx2Versions (simdLevel()))
    {
        runVector (active, n, left, right, count);
        return;
    }
    int k = 0;
    for (; k + 1 < n; k += 2)
        runSections<2> (active + k, left, right, count);
    if (k < n)
        runSections<1> (active + k, left, right, count);
}
} // namespace kavorex
