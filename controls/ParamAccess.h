#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kavorex
{
// Reading and writing parameters by index the way the editor's own displays
// do: plain (raw) values, and writes that reach the host as its own parameter
// changes. A parameter the state does not hold reads as its default and
// ignores writes, so a display never dereferences a missing row.
namespace ParamAccess
{
float raw (const juce::AudioProcessorValueTreeState& state, int index);

// The plain value v, set through the normalised value so that the host hears it.
void set (juce::AudioProcessorValueTreeState& state, int index, float v);

void beginGesture (juce::AudioProcessorValueTreeState& state, int index);
void endGesture (juce::AudioProcessorValueTreeState& state, int index);

// begin, set, end: one complete change as a host sees an edit.
void setAsGesture (juce::AudioProcessorValueTreeState& state, int index, float v);
} // namespace ParamAccess
} // namespace kavorex
