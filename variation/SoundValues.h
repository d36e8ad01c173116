#pragma once

#include "../params/PadParams.h"
#include "../presets/Preset.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace kavorex
{
// One sound as plain values of its rows (tone to pan), in table order: what a
// preset holds for the voice and what a kit pad plays.
using SoundValues = std::array<float, kNumPadSoundParams>;

// A preset's sound: its values, each missing or wild one as the row's default
// or held to the range.
SoundValues soundValuesOf (const Preset& preset);

// A choice or a switch: a row of options rather than a number.
inline bool takesOptions (int row)
{
    return kParamSpecs[row].kind == ParamKind::Choice || kParamSpecs[row].kind == ParamKind::Bool;
}

// The 0..1 knob travel of a Float or Int row and back: skewed for the rows
// whose middle of travel is not the middle of their range, as the knobs turn.
float travelOf (int row, float value);
float valueAtTravel (int row, float travel);
} // namespace kavorex
