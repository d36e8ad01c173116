#include "BlockMidi.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kavorex
{
namespace
{
// The bytes a channel message (status 0x80..0xef) takes in the buffer, as
// addEvent counts them; 0 for anything else, which addEvent then measures.
int channelMessageBytes (const juce::MidiMessage& message)
{
    const auto* data = message.getRawData();
    const int size = message.getRawDataSize();
    if (size <= 0 || data[0] < 0x80 || data[0] >= 0xf0)
        return 0;
    return std::min (size, juce::MidiMessage::getMessageLengthFromFirstByte (data[0]));
}

// One event after the last, in the buffer's own layout: its position, its
// size, its bytes.
void appendEvent (juce::MidiBuffer& midi, const juce::uint8* bytes, int numBytes, int position)
{
    constexpr int header = static_cast<int> (sizeof (juce::int32) + sizeof (juce::uint16));
    juce::uint8 record[header + 3];
    juce::writeUnaligned<juce::int32> (record, position);
    juce::writeUnaligned<juce::uint16> (record + sizeof (juce::int32), static_cast<juce::uint16> (numBytes));
    std::memcpy (record + header, bytes, static_cast<size_t> (numBytes));
    midi.data.addArray (static_cast<const juce::uint8*> (record), header + numBytes);
}
} // namespace

void fillBlockMidi (const std::vector<HostEvent>& events, size_t& next, juce::int64 blockStart, int blockSize,
                    juce::MidiBuffer& midi)
{
    midi.clear();
    int last = std::numeric_limits<int>::min();
    while (next < events.size() && events[next].sample < blockStart + blockSize)
    {
        const auto& event = events[next++];
        const int position = static_cast<int> (event.sample - blockStart);
        const int bytes = channelMessageBytes (event.message);
        // An event before the last one, or a system message, takes the library's way in.
        if (bytes > 0 && position >= last)
            appendEvent (midi, event.message.getRawData(), bytes, position);
        else
            midi.addEvent (event.message, position);
        last = std::max (last, position);
    }
}
} // namespace kavorex
