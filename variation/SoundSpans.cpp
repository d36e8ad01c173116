#include "SoundSpans.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
void widen (SoundSpans& spans, const SoundValues& sound)
{
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        auto& span = spans.rows[static_cast<size_t> (row)];
        const float value = sound[static_cast<size_t> (row)];
        if (takesOptions (row))
            span.options.push_back (static_cast<int> (std::lround (value)));
        else if (spans.soundCount == 0)
            span.low = span.high = value;
        else
        {
            span.low = std::min (span.low, value);
            span.high = std::max (span.high, value);
        }
    }
    ++spans.soundCount;
}
} // namespace

SoundSpans SoundSpans::learn (const Bank& bank, const juce::String& category)
{
    SoundSpans spans;
    for (const auto& preset : bank.presets)
        if (preset.category == category)
            widen (spans, soundValuesOf (preset));
    if (spans.soundCount == 0)
        for (const auto& preset : bank.presets)
            widen (spans, soundValuesOf (preset));
    if (spans.soundCount == 0)
        widen (spans, soundValuesOf (Preset {})); // an empty bank: the defaults alone
    return spans;
}
} // namespace kavorex
