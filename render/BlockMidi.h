#pragma once

#include "RenderScript.h"

namespace kavorex
{
// Fills `midi` with the events from `next` on that fall in the host block of
// `blockSize` samples from `blockStart`, each at its position in the block, and
// moves `next` past them. The events come in time order, so each is appended
// at the buffer's end: the cost grows with the number of events, where
// juce::MidiBuffer::addEvent walks the buffer from its start for each one,
// which makes a dense block cost the square of its events. The buffer holds
// exactly what addEvent would have made of them, events at the same sample
// in their order.
void fillBlockMidi (const std::vector<HostEvent>& events, size_t& next, juce::int64 blockStart, int blockSize,
                    juce::MidiBuffer& midi);
} // namespace kavorex
