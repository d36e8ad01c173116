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

void MasterEq::runSection (const Stage& s, ChannelState& st, int32_t* samples, int count) noexcept
{
    int32_t x1 = st.x1, x2 = st.x2, y1 = st.y1, y2 = st.y2;
    int64_t error = st.error;
    for (int i = 0; i < count; ++i)
    {
        const int32_t x = samples[i];
        const int64_t acc = int64_t { s.b0 } * x + int64_t { s.b1 } * x1 + int64_t { s.b2 } * x2
                            - int64_t { s.a1 } * y1 - int64_t { s.a2 } * y2 + error;
        const int32_t y = clampSample (acc >> 26);
        // Carry only what the shift dropped: feeding back the clamped excess too
        // would grow without bound while the section saturates.
        error = acc & kErrorMask;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        samples[i] = y;
    }
    st.x1 = x1;
    st.x2 = x2;
    st.y1 = y1;
    st.y2 = y2;
    st.error = error;
}

void MasterEq::process (int32_t* left, int32_t* right, int count) noexcept
{
    // Each section is causal and feeds only the next, so running it over the whole
    // block before the next section gives the same samples as going sample by sample.
    for (auto& stage : stages)
    {
        if (! stage.active)
            continue;
        runSection (stage, stage.channel[0], left, count);
        runSection (stage, stage.channel[1], right, count);
    }
}
