#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kavorex
{
// Writes the audio as a WAV file: 16 or 24-bit integer, or 32-bit float (which
// keeps every sample exactly). The file is written beside the target under a
// temporary name and then renamed over it, so an existing file is only ever
// replaced by a complete one. False, with a message, when writing fails.
bool writeWavFile (const juce::File& target, const juce::AudioBuffer<float>& audio, int rate, int bits,
                   juce::String& error);
} // namespace kavorex
