#pragma once

#include "RenderOptions.h"

namespace kavorex
{
// Every note-on, note-off, pitch-wheel and controller event of a standard MIDI
// file, timed in seconds on the file's tempo map, tracks in file order. False,
// with a message, when the file cannot be read as a MIDI file.
bool readMidiFileEvents (const juce::File& file, std::vector<TimedMidi>& events, juce::String& error);
} // namespace kavorex
