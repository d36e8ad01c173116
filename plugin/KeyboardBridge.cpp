#include "KeyboardBridge.h"

namespace kavorex
{
namespace
{
// The keyboard state forgets notes played more than this long before its newest.
constexpr int kKeptMs = 500;

// Set while this thread shows the host's notes on a state, whose listeners
// then hear notes that must not go back to the audio thread.
thread_local bool showingHostNotes = false;
} // namespace

KeyboardBridge::KeyboardBridge (juce::MidiKeyboardState& s) : state (s)
{
    state.addListener (this);
}

KeyboardBridge::~KeyboardBridge()
{
    state.removeListener (this);
}

void KeyboardBridge::reset() noexcept
{
    fifo.read (fifo.getNumReady());
    for (auto& held : hostHeld)
        held.store (0, std::memory_order_relaxed);
}

void KeyboardBridge::handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity)
{
    if (! showingHostNotes)
        queue (juce::MidiMessage::noteOn (channel, note, velocity));
}

void KeyboardBridge::handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float)
{
    // The state passes a note-off on with no velocity.
    if (! showingHostNotes)
        queue (juce::MidiMessage::noteOff (channel, note));
}

void KeyboardBridge::queue (const juce::MidiMessage& message) noexcept
{
    const auto scope = fifo.write (1);
    if (scope.blockSize1 == 0)
        return; // full: no block has been processed for a long while
    auto& slot = played[static_cast<size_t> (scope.startIndex1)];
    const auto* data = message.getRawData();
    slot.bytes[0] = data[0];
    slot.bytes[1] = data[1];
    slot.bytes[2] = data[2];
    slot.timeMs = static_cast<int> (juce::Time::getMillisecondCounter());
}

void KeyboardBridge::holdForDisplay (const juce::MidiMessage& message) noexcept
{
    const auto bit = static_cast<uint16_t> (1u << ((message.getChannel() - 1) & 15));
    const auto change = [this] (int note, uint16_t set, uint16_t clear) {
        auto& held = hostHeld[static_cast<size_t> (note & 127)];
        held.store (static_cast<uint16_t> ((held.load (std::memory_order_relaxed) | set) & ~clear),
                    std::memory_order_relaxed);
    };
    if (message.isNoteOn())
        change (message.getNoteNumber(), bit, 0);
    else if (message.isNoteOff())
        change (message.getNoteNumber(), 0, bit);
    else if (message.isAllNotesOff())
        for (int note = 0; note < 128; ++note)
            change (note, 0, bit);
}

void KeyboardBridge::mergeInto (juce::MidiBuffer& midi, int numSamples) noexcept
{
    for (const auto metadata : midi)
        holdForDisplay (metadata.getMessage());

    const auto taken = fifo.read (fifo.getNumReady());
    const int count = taken.blockSize1 + taken.blockSize2;
    if (count == 0)
        return;
    const auto at = [&] (int i) -> const PlayedNote& {
        return played[static_cast<size_t> (i < taken.blockSize1 ? taken.startIndex1 + i
                                                                : taken.startIndex2 + i - taken.blockSize1)];
    };

    // Placed exactly as juce::MidiKeyboardState::processNextMidiBuffer places
    // its notes, so that a note lands on the same sample as it always did.
    const int newest = at (count - 1).timeMs;
    const auto kept = [newest] (const PlayedNote& note) { return note.timeMs < 0 || note.timeMs >= newest - kKeptMs; };
    int first = 0;
    while (! kept (at (first)))
        ++first;
    const int firstTime = at (first).timeMs;
    const double scale = numSamples / static_cast<double> (newest + 1 - firstTime);
    for (int i = first; i < count; ++i)
    {
        const auto& note = at (i);
        if (! kept (note))
            continue;
        const int position = juce::jlimit (0, numSamples - 1, juce::roundToInt ((note.timeMs - firstTime) * scale));
        midi.addEvent (note.bytes, 3, position);
    }
}

void KeyboardBridge::showHostNotes()
{
    juce::MidiBuffer changes;
    for (int note = 0; note < 128; ++note)
    {
        const uint16_t held = hostHeld[static_cast<size_t> (note)].load (std::memory_order_relaxed);
        const uint16_t changed = held ^ shownHeld[static_cast<size_t> (note)];
        for (int channel = 1; channel <= 16; ++channel)
        {
            const auto bit = static_cast<uint16_t> (1u << (channel - 1));
            if ((changed & bit) != 0)
                changes.addEvent ((held & bit) != 0 ? juce::MidiMessage::noteOn (channel, note, 1.0f)
                                                    : juce::MidiMessage::noteOff (channel, note),
                                  0);
        }
        shownHeld[static_cast<size_t> (note)] = held;
    }
    if (changes.isEmpty())
        return;
    // The state's merge without injection only updates its notes (and its
    // listeners), under its own lock, here on the message thread.
    showingHostNotes = true;
    state.processNextMidiBuffer (changes, 0, 0, false);
    showingHostNotes = false;
}
} // namespace kavorex
