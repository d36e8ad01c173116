#pragma once

#include "RenderOptions.h"

namespace kavorex
{
// A MIDI message placed on the host's timeline.
struct HostEvent
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

// A parameter or setting change, applied before the first host block that
// starts at or after `sample`.
struct HostAutomation
{
    juce::int64 sample = 0;
    Assignment assignment;
};

// The whole performance of one render, in host samples.
struct RenderScript
{
    std::vector<HostEvent> events;          // by sample; equal samples in the order given
    std::vector<HostAutomation> automation; // by sample; equal samples in the order given
    juce::int64 lastSample = 0;             // the latest event or automation sample (0 when none)
};

// The host sample of a time in seconds: round (time x rate).
juce::int64 hostSampleAt (double seconds, int rate);

// Places the given events and automation on the timeline: stable ordering keeps
// equal samples in the order of the lists.
RenderScript makeRenderScript (const std::vector<TimedMidi>& events, const std::vector<TimedAssignment>& automation,
                               int rate);

// The command line's events followed by those of its MIDI files. False, with a
// message, when a MIDI file cannot be read.
bool collectEvents (const RenderOptions& options, std::vector<TimedMidi>& events, juce::String& error);
} // namespace kavorex
