#pragma once

#include "../params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavorex
{
// Display text of a plain value, chosen by the row's unit tag.
juce::String formatParamValue (const ParamSpec& spec, float value);
} // namespace kavorex
