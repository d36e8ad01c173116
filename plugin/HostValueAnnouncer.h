#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>

namespace kavorex
{
// An LV2 host learns a parameter's value only when the plug-in reports it as
// changed (the wrapper sends a patch:Set for each one reported), so a host that
// has just made the instance, restored a state or changed the program would
// otherwise draw its controls and start its automation lanes from nothing.
// This reports every parameter once, on the message thread, without a gesture:
// no undo step and no host edit, and no value is written (so a value the host
// sets meanwhile is never put back).
//
// The reports go out in chunks, the next one only after the audio thread has
// run another block, so that a block's events never grow past two chunks
// (about 18 KB) however large the port a host gives: all 942 at once take
// 66 KB, more than some hosts' event buffers hold, and the wrapper drops what
// does not fit.
//
// Other formats ask the processor for its values themselves, and a VST3 host
// would take reports outside a gesture as edits, so there this does nothing.
class HostValueAnnouncer : private juce::AsyncUpdater, private juce::Timer
{
public:
    static constexpr int kChunk = 128;

    explicit HostValueAnnouncer (juce::AudioProcessor& processor);
    ~HostValueAnnouncer() override;

    // Any thread: every value goes to the host, from the first, starting when
    // the message thread next runs; a report under way starts again.
    void announceAll();
    // Audio thread: a block has run, so the host has taken the chunk before.
    void blockDone() noexcept { blocks.fetch_add (1, std::memory_order_relaxed); }
    // Message thread (tools and tests): whatever is still to be reported goes out now.
    void announcePendingNow();

private:
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void announceChunk (int count);

    juce::AudioProcessor& processor;
    std::atomic<uint32_t> blocks { 0 };
    uint32_t blocksAtLastChunk = 0;
    int next = -1; // the next parameter to report; -1 while none is due
};
} // namespace kavorex
