#include "ParamLayout.h"

#include "KavorexProcessor.h"

#include "../params/PadParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kavorex
{
namespace
{
juce::String nearestInteger (float value)
{
    return juce::String (static_cast<long long> (std::llround (value)));
}

juce::String signedFixed (float value, int decimals, const char* suffix)
{
    return (value > 0.0f ? "+" : "") + juce::String (value, decimals) + suffix;
}

bool unitIs (const ParamSpec& spec, const char* unit)
{
    return std::strcmp (spec.unit, unit) == 0;
}

// The knob travel of a Float row: linear, or skewed so that the skew centre sits
// at mid travel (position = ((v - min) / (max - min)) ^ skew).
//
// Every value that reaches the parameter is snapped to a decimal grid a million
// times finer than the range. Values pass through the normalised 0..1 position
// on their way in (presets, saved state, host automation), which alone would
// land a stored 120 Hz on 119.99999 Hz; the grid brings it back to exactly the
// stored float, so presets and reopened projects sound exactly as saved.
juce::NormalisableRange<float> makeFloatRange (const ParamSpec& spec)
{
    float skew = 1.0f;
    if (spec.skewCentre > 0.0f)
    {
        juce::NormalisableRange<float> reference (spec.min, spec.max);
        reference.setSkewForCentre (spec.skewCentre);
        skew = reference.skew;
    }
    const double largest = std::max (std::fabs (double (spec.min)), std::fabs (double (spec.max)));
    const double step = std::pow (10.0, std::floor (std::log10 (largest)) - 5.0);

    auto fromProportion = [skew] (float start, float end, float proportion) {
        if (skew != 1.0f && proportion > 0.0f)
            proportion = std::exp (std::log (proportion) / skew);
        return start + (end - start) * proportion;
    };
    auto toProportion = [skew] (float start, float end, float value) {
        const float proportion = juce::jlimit (0.0f, 1.0f, (value - start) / (end - start));
        return skew == 1.0f ? proportion : std::pow (proportion, skew);
    };
    auto snap = [step] (float start, float end, float value) {
        if (! (value == value))
            return start;
        const double snapped = std::round (double (juce::jlimit (start, end, value)) / step) * step;
        return juce::jlimit (start, end, static_cast<float> (snapped));
    };
    return { spec.min, spec.max, fromProportion, toProportion, snap };
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParamSpec& spec)
{
    const juce::ParameterID id { spec.id, 1 };
    switch (spec.kind)
    {
        case ParamKind::Float:
        {
            return std::make_unique<juce::AudioParameterFloat> (
                id, spec.name, makeFloatRange (spec), spec.defaultValue,
                juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                    [&spec] (float value, int) { return formatParamValue (spec, value); }));
        }
        case ParamKind::Int:
            return std::make_unique<juce::AudioParameterInt> (
                id, spec.name, static_cast<int> (spec.min), static_cast<int> (spec.max),
                static_cast<int> (spec.defaultValue),
                juce::AudioParameterIntAttributes().withStringFromValueFunction (
                    [&spec] (int value, int) { return formatParamValue (spec, static_cast<float> (value)); }));
        case ParamKind::Choice:
            return std::make_unique<juce::AudioParameterChoice> (id, spec.name,
                                                                 juce::StringArray::fromTokens (spec.choices, "|", ""),
                                                                 static_cast<int> (spec.defaultValue));
        case ParamKind::Bool: break;
    }
    return std::make_unique<juce::AudioParameterBool> (id, spec.name, spec.defaultValue > 0.5f);
}
} // namespace

juce::String formatParamValue (const ParamSpec& spec, float value)
{
    if (unitIs (spec, "Hz"))
        return value >= 1000.0f ? juce::String (value / 1000.0f, 2) + " kHz" : nearestInteger (value) + " Hz";
    if (unitIs (spec, "ms"))
    {
        if (value < 10.0f)
            return juce::String (value, 1) + " ms";
        if (value >= 1000.0f)
            return juce::String (value / 1000.0f, 2) + " s";
        return nearestInteger (value) + " ms";
    }
    if (unitIs (spec, "s"))
        return juce::String (value, 2) + " s";
    if (unitIs (spec, "st"))
        return signedFixed (value, 1, " st");
    if (unitIs (spec, "oct"))
        return signedFixed (value, 2, " oct");
    if (unitIs (spec, "dB"))
        return signedFixed (value, 1, " dB");
    if (unitIs (spec, "%"))
        return nearestInteger (value) + "%";
    if (unitIs (spec, "x"))
        return juce::String (value, 2) + "x";
    if (unitIs (spec, "bit"))
        return nearestInteger (value) + " bit";
    if (unitIs (spec, ":1"))
        return juce::String (value, 1) + ":1";
    if (spec.index == kPan)
    {
        const long long n = std::llround (value);
        if (n == 0)
            return "C";
        return n < 0 ? "L" + juce::String (-n) : "R" + juce::String (n);
    }
    return juce::String (value, 2);
}

juce::AudioProcessorValueTreeState::ParameterLayout KavorexProcessor::createLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    for (int i = 0; i < kNumHostParams; ++i)
        layout.add (makeParameter (hostParamSpec (i)));
    return layout;
}
} // namespace kavorex
