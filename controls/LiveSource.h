#pragma once

#include "../synth/EngineMonitor.h"
#include "../synth/EngineSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavorex
{
// What the live views read from a running instance, all of it safe to read on
// the message thread while the audio thread plays: the parameters' current
// values, the engine settings and the values the engine publishes every block.
struct LiveSource
{
    const juce::AudioProcessorValueTreeState& parameters;
    const EngineSettings& settings;
    const EngineMonitor& monitor;
};
} // namespace kavorex
