#include "SoundValues.h"

namespace kavorex
{
namespace
{
juce::NormalisableRange<float> travelRange (int row)
{
    const auto& spec = kParamSpecs[row];
    juce::NormalisableRange<float> range (spec.min, spec.max);
    if (spec.skewCentre > 0.0f)
        range.setSkewForCentre (spec.skewCentre);
    return range;
}
} // namespace

SoundValues soundValuesOf (const Preset& preset)
{
    SoundValues values {};
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        const auto* found = preset.values.findRow (row);
        values[static_cast<size_t> (row)] =
            clampParamValue (row, found != nullptr ? *found : kParamSpecs[row].defaultValue);
    }
    return values;
}

float travelOf (int row, float value)
{
    return travelRange (row).convertTo0to1 (clampParamValue (row, value));
}

float valueAtTravel (int row, float travel)
{
    return clampParamValue (row, travelRange (row).convertFrom0to1 (juce::jlimit (0.0f, 1.0f, travel)));
}
} // namespace kavorex
