#include "MasterEq.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/SampleKernels.h"
#include "../dsp/SimdLevel.h"

namespace kavorex
{
namespace
{
constexpr double kQ26 = 67108864.0;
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
// The scalar vocabulary of the section's step (multiplyNarrow from SampleKernels.h).
int64_t sampleFromAccumulator (int64_t acc) noexcept
{
    return clampSample (acc >> 26);
}

#include "EqSectionStep.inl"
} // namespace

template <int Sections>
void MasterEq::runSections (Stage* const* group, int32_t* left, int32_t* right, int count) noexcept
{
    // Both channels and up to two sections in one loop: the channels' recursions
    // are independent, so the processor can overlap them, and the samples between
    // the two sections stay in registers.
    EqSectionState<int64_t> l[Sections], r[Sections];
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
        int64_t lx = left[i], rx = right[i];
        for (int k = 0; k < Sections; ++k)
        {
            lx = eqSectionStep (l[k], lx);
            rx = eqSectionStep (r[k], rx);
        }
        left[i] = static_cast<int32_t> (lx);
        right[i] = static_cast<int32_t> (rx);
    }
    for (int k = 0; k < Sections; ++k)
    {
        group[k]->channel[0] = { static_cast<int32_t> (l[k].x1), static_cast<int32_t> (l[k].x2),
                                 static_cast<int32_t> (l[k].y1), static_cast<int32_t> (l[k].y2), l[k].error };
        group[k]->channel[1] = { static_cast<int32_t> (r[k].x1), static_cast<int32_t> (r[k].x2),
                                 static_cast<int32_t> (r[k].y1), static_cast<int32_t> (r[k].y2), r[k].error };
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
