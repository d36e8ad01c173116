#pragma once

#include "SoundValues.h"

#include <vector>

namespace kavorex
{
// What a bank's sounds of one category use, row by row: for a number the
// lowest and highest value, for a choice or switch each option once per sound
// that takes it (so that a common option is drawn as often as the bank uses it).
struct RowSpan
{
    float low = 0.0f, high = 0.0f;
    std::vector<int> options;
};

struct SoundSpans
{
    std::array<RowSpan, kNumPadSoundParams> rows;
    int soundCount = 0;

    // The category's sounds of the bank; the whole bank when the category has
    // none (a category only a user bank knows).
    static SoundSpans learn (const Bank& bank, const juce::String& category);
};
} // namespace kavorex
