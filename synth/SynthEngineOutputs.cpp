// The kit's outputs after Main: each pad routed to an enabled Out N plays on a
// bus of its own, decimated by a decimator of its own and converted dry.

#include "SynthEngine.h"

#include "../dsp/FixedPoint.h"

#include <algorithm>
#include <cstring>

namespace kavorex
{
namespace
{
// Adds a pad's samples to the bus and the unsent share of them (Q15) to the unsent bus.
void addUnsentPart (const int32_t* padLeft, const int32_t* padRight, int32_t unsent, int32_t* left, int32_t* right,
                    int32_t* unsentLeft, int32_t* unsentRight, int count) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        left[i] = clampSample (int64_t { left[i] } + padLeft[i]);
        right[i] = clampSample (int64_t { right[i] } + padRight[i]);
        unsentLeft[i] = clampSample (int64_t { unsentLeft[i] } + ((int64_t { padLeft[i] } * unsent) >> 15));
        unsentRight[i] = clampSample (int64_t { unsentRight[i] } + ((int64_t { padRight[i] } * unsent) >> 15));
    }
}

void fillSilence (const SynthEngine::OutputPair& out, int count) noexcept
{
    std::fill_n (out.left, count, 0.0f);
    std::fill_n (out.right, count, 0.0f);
}
} // namespace

int SynthEngine::outputOfPad (int pad, const OutputPair* aux) const noexcept
{
    const int output = pads[pad].output;
    if (output <= 0 || aux == nullptr || aux[output - 1].left == nullptr || aux[output - 1].right == nullptr)
        return 0;
    return output;
}

bool SynthEngine::padsSoundAlike (int a, int b) const noexcept
{
    const float* first = a == 0 ? paramValues : extraPadValues[a - 1];
    const float* second = b == 0 ? paramValues : extraPadValues[b - 1];
    return std::memcmp (first, second, sizeof (float) * kNumPadSoundParams) == 0;
}

void SynthEngine::renderOutputVoices (int output, const OutputPair* aux, int32_t* left, int32_t* right, int count,
                                      int32_t* unsentLeft, int32_t* unsentRight) noexcept
{
    // Pad by pad, each pad's voices in slot order: the lanes share one pad's
    // settings, and every path adds the voices to the bus in this same order.
    // The sounding pads that follow one another with the same sound render as
    // one group, in the same order, so that they fill the lanes together.
    Voice* group[kNumVoices];
    int groupCount = 0, groupPad = 0;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        if (output >= 0 && outputOfPad (pad, aux) != output)
            continue;
        Voice* padVoices[kNumVoices];
        int padCount = 0;
        for (int i = 0; i < kNumVoices; ++i)
            if (voiceSlots[i].active && voicePads[i] == pad)
                padVoices[padCount++] = &voiceSlots[i];
        if (padCount == 0)
            continue;
        if (unsentLeft != nullptr && padSends[pad] < kFullSend)
        {
            // A pad that keeps part of itself from the reverb renders alone,
            // so that its part can be taken; it joins the bus in its place.
            if (groupCount > 0)
                renderVoiceGroup (group, groupCount, padVoiceParams (groupPad), left, right, count);
            groupCount = 0;
            std::fill_n (padScratchLeft.data(), count, 0);
            std::fill_n (padScratchRight.data(), count, 0);
            renderVoiceGroup (padVoices, padCount, padVoiceParams (pad), padScratchLeft.data(), padScratchRight.data(),
                              count);
            addUnsentPart (padScratchLeft.data(), padScratchRight.data(), kFullSend - padSends[pad], left, right,
                           unsentLeft, unsentRight, count);
            continue;
        }
        if (groupCount > 0 && ! padsSoundAlike (groupPad, pad))
        {
            renderVoiceGroup (group, groupCount, padVoiceParams (groupPad), left, right, count);
            groupCount = 0;
        }
        if (groupCount == 0)
            groupPad = pad;
        std::copy (padVoices, padVoices + padCount, group + groupCount);
        groupCount += padCount;
    }
    if (groupCount > 0)
        renderVoiceGroup (group, groupCount, padVoiceParams (groupPad), left, right, count);
}

// Only the decimators that have run since they were last found silent need
// a look at their history: a silent kit pays for none of them.
bool SynthEngine::auxDecimatorsSilent (int output) noexcept
{
    const uint32_t bit = 1u << (output - 1);
    if ((auxDecimatorsRunning & bit) == 0)
        return true;
    const auto& pair = auxDecimators[output - 1];
    if (! pair[0].isSilent() || ! pair[1].isSilent())
        return false;
    auxDecimatorsRunning &= ~bit;
    return true;
}

bool SynthEngine::auxOutputsSilent() noexcept
{
    if (oversampling == 1)
        return true;
    for (int output = 1; output < kNumOutputs; ++output)
        if (! auxDecimatorsSilent (output))
            return false;
    return true;
}

bool SynthEngine::renderAuxOutput (int output, const OutputPair* aux, int count) noexcept
{
    const OutputPair& out = aux[output - 1];
    if (out.left == nullptr || out.right == nullptr)
        return false;

    bool sounding = false;
    for (int i = 0; i < kNumVoices && ! sounding; ++i)
        sounding = voiceSlots[i].active && outputOfPad (voicePads[i], aux) == output;
    auto& decimators = auxDecimators[output - 1];
    if (! sounding && (oversampling == 1 || auxDecimatorsSilent (output)))
    {
        fillSilence (out, count); // a bus no pad plays on costs no more than this
        return false;
    }

    if (oversampling == 1)
    {
        std::fill_n (auxBusLeft.data(), count, 0);
        std::fill_n (auxBusRight.data(), count, 0);
        renderOutputVoices (output, aux, auxBusLeft.data(), auxBusRight.data(), count);
    }
    else
    {
        std::fill_n (auxOsLeft.data(), 2 * count, 0);
        std::fill_n (auxOsRight.data(), 2 * count, 0);
        renderOutputVoices (output, aux, auxOsLeft.data(), auxOsRight.data(), 2 * count);
        HalfbandDecimator::processPair (decimators[0], decimators[1], auxOsLeft.data(), auxOsRight.data(),
                                        auxBusLeft.data(), auxBusRight.data(), count);
        auxDecimatorsRunning |= 1u << (output - 1);
    }

    // As Main's output stage with the limiter off and the volume at 0 dB.
    constexpr float toFloat = 1.0f / 16777216.0f;
    for (int i = 0; i < count; ++i)
    {
        out.left[i] = static_cast<float> (softClip (auxBusLeft[static_cast<size_t> (i)])) * toFloat;
        out.right[i] = static_cast<float> (softClip (auxBusRight[static_cast<size_t> (i)])) * toFloat;
    }
    return true;
}

void SynthEngine::renderMainVoices (const OutputPair* aux, int32_t* left, int32_t* right, int32_t* unsentLeft,
                                    int32_t* unsentRight, int count) noexcept
{
    if (kitOn)
    {
        renderOutputVoices (aux != nullptr ? 0 : -1, aux, left, right, count, unsentLeft, unsentRight);
        return;
    }
    renderVoices (left, right, count);
    if (unsentLeft == nullptr)
        return;
    // With the kit off the one sound is pad 1: all of the bus sends alike.
    const int64_t unsent = kFullSend - padSends[0];
    for (int i = 0; i < count; ++i)
    {
        unsentLeft[i] = static_cast<int32_t> ((left[i] * unsent) >> 15);
        unsentRight[i] = static_cast<int32_t> ((right[i] * unsent) >> 15);
    }
}

bool SynthEngine::sendsBelowFull (const OutputPair* aux) const noexcept
{
    if (! kitOn)
        return padSends[0] < kFullSend;
    for (int pad = 0; pad < kNumPads; ++pad)
        if (padSends[pad] < kFullSend && outputOfPad (pad, aux) == 0)
            return true;
    return false;
}

void SynthEngine::stopSends() noexcept
{
    for (auto& decimator : unsentDecimators)
        decimator.reset();
    effectsChain.stopSends();
    sendsRunning = false;
}

bool SynthEngine::unsentDecimatorsSilent() const noexcept
{
    return ! sendsRunning || (unsentDecimators[0].isSilent() && unsentDecimators[1].isSilent());
}

void SynthEngine::silenceAuxOutputs (const OutputPair* aux, int count) noexcept
{
    if (aux == nullptr)
        return;
    for (int output = 1; output < kNumOutputs; ++output)
        if (aux[output - 1].left != nullptr && aux[output - 1].right != nullptr)
            fillSilence (aux[output - 1], count);
}
} // namespace kavorex
