#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace kavorex
{
// The way between the editor's keyboard state and the audio thread, without
// its lock. The on-screen keyboard and pads play through a
// juce::MidiKeyboardState, whose own merge into a block (processNextMidiBuffer)
// locks it on the audio thread, where a busy editor could hold it.
//
// Editor to audio: the state announces every note played on it; the bridge
// queues it with its time in a fixed ring (one consumer, the audio thread; one
// producer at a time, since the state announces its notes under its lock), and
// the audio thread adds the notes to the next block where the state's merge
// would have put them: spread over the block by the times they were played,
// after the host's events at the same sample, dropping those more than half a
// second older than the newest.
//
// Audio to editor: the audio thread keeps which notes the host holds on which
// channels in atomics; the editor's timer shows the changes on the state, so
// that the keyboard lights the host's notes as it lights its own. The bridge
// runs no timer of its own: a host may destroy the processor on a thread other
// than the one running timer callbacks, and a callback still running then
// would outlive the bridge.
class KeyboardBridge : private juce::MidiKeyboardState::Listener
{
public:
    explicit KeyboardBridge (juce::MidiKeyboardState& state);
    ~KeyboardBridge() override;

    // The ring's size: it holds one note fewer. Further notes are dropped
    // until the audio thread has taken some; a user plays nowhere near as
    // many between two blocks.
    static constexpr int kCapacity = 1024;

    // ---- Audio thread, or while no block is processed ----
    // Forgets the notes not yet taken and the host's held notes.
    void reset() noexcept;
    // Notes the host's notes in the block for the state, then adds the
    // notes played on the state since the last block.
    void mergeInto (juce::MidiBuffer& midi, int numSamples) noexcept;

    // ---- Message thread ----
    // Shows on the state the host's notes that started or ended since the
    // last call (the editor's timer calls it).
    void showHostNotes();

private:
    struct PlayedNote
    {
        juce::uint8 bytes[3];
        int timeMs;
    };

    void handleNoteOn (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void handleNoteOff (juce::MidiKeyboardState*, int channel, int note, float velocity) override;
    void queue (const juce::MidiMessage& message) noexcept;
    void holdForDisplay (const juce::MidiMessage& message) noexcept;

    juce::MidiKeyboardState& state;

    juce::AbstractFifo fifo { kCapacity };
    std::array<PlayedNote, kCapacity> played {};

    // Per note, a bit per channel (bit 0 is channel 1): held by the host
    // (written by the audio thread), and as last shown on the state (the
    // message thread's own).
    std::array<std::atomic<uint16_t>, 128> hostHeld {};
    std::array<uint16_t, 128> shownHeld {};
};
} // namespace kavorex
