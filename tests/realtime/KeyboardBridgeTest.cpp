// The keyboard state's notes on their way to the audio thread, and the host's
// notes on their way back to the keyboard's display.

#include "plugin/KeyboardBridge.h"

#include <gtest/gtest.h>

#include <vector>

namespace kavorex
{
namespace
{
struct Event
{
    int position;
    std::vector<juce::uint8> bytes;
};

std::vector<Event> eventsOf (const juce::MidiBuffer& midi)
{
    std::vector<Event> events;
    for (const auto metadata : midi)
        events.push_back ({ metadata.samplePosition, { metadata.data, metadata.data + metadata.numBytes } });
    return events;
}

std::vector<juce::uint8> bytesOf (const juce::MidiMessage& message)
{
    return { message.getRawData(), message.getRawData() + message.getRawDataSize() };
}

// Counts what the state tells its listeners, as the on-screen keyboard hears it.
struct StateListener : juce::MidiKeyboardState::Listener
{
    void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { ++ons; }
    void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override { ++offs; }
    int ons = 0, offs = 0;
};

struct BridgeRig
{
    juce::MidiKeyboardState state;
    KeyboardBridge bridge { state };

    std::vector<Event> merge (juce::MidiBuffer midi = {}, int samples = 256)
    {
        bridge.mergeInto (midi, samples);
        return eventsOf (midi);
    }
};
} // namespace

TEST (KeyboardBridge, PlayedNotesFollowTheHostsEventsInTheOrderTheyWerePlayed)
{
    BridgeRig rig;
    rig.state.noteOn (1, 60, 0.5f);
    rig.state.noteOn (2, 62, 1.0f);
    rig.state.noteOff (1, 60, 0.3f);
    rig.state.noteOff (1, 61, 0.3f); // not held: the state passes nothing on

    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::controllerEvent (1, 7, 3), 0);
    host.addEvent (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 90), 200);
    const auto events = rig.merge (host);

    ASSERT_EQ (5u, events.size());
    const auto hostController = bytesOf (juce::MidiMessage::controllerEvent (1, 7, 3));
    const auto hostNote = bytesOf (juce::MidiMessage::noteOn (5, 40, (juce::uint8) 90));
    const std::vector<std::vector<juce::uint8>> played = { bytesOf (juce::MidiMessage::noteOn (1, 60, 0.5f)),
                                                           bytesOf (juce::MidiMessage::noteOn (2, 62, 1.0f)),
                                                           bytesOf (juce::MidiMessage::noteOff (1, 60)) };
    // The first note played lands on the block's first sample, after the
    // host's event there; the others follow in the order they were played,
    // spread by when they were played.
    EXPECT_EQ (hostController, events[0].bytes);
    EXPECT_EQ (0, events[0].position);
    EXPECT_EQ (played[0], events[1].bytes);
    EXPECT_EQ (0, events[1].position);
    std::vector<std::vector<juce::uint8>> merged;
    for (const auto& e : events)
        if (e.bytes == hostNote)
            EXPECT_EQ (200, e.position);
        else if (e.bytes != hostController)
        {
            merged.push_back (e.bytes);
            EXPECT_LT (e.position, 256);
        }
    EXPECT_EQ (played, merged);

    EXPECT_TRUE (rig.merge().empty()) << "a note is taken once";
}

TEST (KeyboardBridge, ResetDropsTheNotesNotYetTaken)
{
    BridgeRig rig;
    rig.state.noteOn (1, 60, 0.5f);
    rig.bridge.reset();
    EXPECT_TRUE (rig.merge().empty());
}

TEST (KeyboardBridge, AFullRingKeepsTheNotesItHoldsAndDropsFurtherOnes)
{
    BridgeRig rig;
    for (int i = 0; i < KeyboardBridge::kCapacity + 50; ++i)
        rig.state.noteOn (1, i % 128, 0.5f);
    const auto events = rig.merge ({}, 4096);
    ASSERT_EQ (static_cast<size_t> (KeyboardBridge::kCapacity - 1), events.size());
    EXPECT_EQ (bytesOf (juce::MidiMessage::noteOn (1, 0, 0.5f)), events.front().bytes);
    EXPECT_EQ (bytesOf (juce::MidiMessage::noteOn (1, (KeyboardBridge::kCapacity - 2) % 128, 0.5f)),
               events.back().bytes);

    rig.state.noteOn (1, 5, 0.5f);
    EXPECT_EQ (1u, rig.merge().size()) << "room again once the audio thread has taken the notes";
}

// The audio thread only notes the host's notes; the message thread shows them
// on the state, whose listeners hear them, and they never go back to the
// audio thread as notes played on the keyboard.
TEST (KeyboardBridge, TheHostsNotesLightTheStateFromTheMessageThread)
{
    BridgeRig rig;
    StateListener listener;
    rig.state.addListener (&listener);

    juce::MidiBuffer host;
    host.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100), 10);
    host.addEvent (juce::MidiMessage::noteOn (3, 41, (juce::uint8) 100), 20);
    host.addEvent (juce::MidiMessage::noteOn (3, 42, (juce::uint8) 100), 30);
    host.addEvent (juce::MidiMessage::noteOn (4, 43, (juce::uint8) 100), 40);
    rig.merge (host);
    EXPECT_FALSE (rig.state.isNoteOn (2, 40)) << "the audio thread leaves the state alone";

    rig.bridge.showHostNotes();
    EXPECT_TRUE (rig.state.isNoteOn (2, 40));
    EXPECT_TRUE (rig.state.isNoteOn (3, 41));
    EXPECT_TRUE (rig.state.isNoteOn (3, 42));
    EXPECT_TRUE (rig.state.isNoteOn (4, 43));
    EXPECT_FALSE (rig.state.isNoteOn (1, 40));
    EXPECT_EQ (4, listener.ons);
    EXPECT_TRUE (rig.merge().empty()) << "shown notes are not played again";

    // A note-off, a note-on of velocity 0 and all-notes-off on a channel.
    juce::MidiBuffer ends;
    ends.addEvent (juce::MidiMessage::noteOff (2, 40), 0);
    ends.addEvent (juce::MidiMessage::noteOn (4, 43, (juce::uint8) 0), 0);
    ends.addEvent (juce::MidiMessage::allNotesOff (3), 5);
    rig.merge (ends);
    rig.bridge.showHostNotes();
    EXPECT_FALSE (rig.state.isNoteOn (2, 40));
    EXPECT_FALSE (rig.state.isNoteOn (3, 41));
    EXPECT_FALSE (rig.state.isNoteOn (3, 42));
    EXPECT_FALSE (rig.state.isNoteOn (4, 43));
    EXPECT_EQ (4, listener.offs);
    EXPECT_TRUE (rig.merge().empty());

    rig.bridge.showHostNotes();
    EXPECT_EQ (4, listener.ons) << "nothing changed, nothing shown";
    rig.state.removeListener (&listener);
}
} // namespace kavorex
