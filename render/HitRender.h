#pragma once

#include "plugin/KavorexProcessor.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace kavorex
{
// One sound's hit as an audio file, rendered as the render tool renders a
// preset: velocity 100, until the output falls silent, starting on the hit
// (the limiter's look-ahead dropped), 32-bit float WAV.
struct HitSpec
{
    int pad = -1;  // -1: the instrument's own sound (kit off), note 60 on Main
    int note = 60; // a pad's note and channel (1..16)
    int channel = 1;
    int output = 0; // a pad on an output of its own renders that output: dry
    int rate = 48000;
    static constexpr int kBlockSize = 512;
    static constexpr int kVelocity = 100;
};

// Brings a fresh processor into the given state and, for a pad, makes that
// pad the only one that sounds (soloed, not muted). Message thread.
std::unique_ptr<KavorexProcessor> makeHitProcessor (const juce::MemoryBlock& state, const HitSpec& spec);

// Renders the hit of a processor made by makeHitProcessor into the file. Any
// thread but the processor's own audio callback; false with the reason on failure.
bool renderHitFile (KavorexProcessor& processor, const HitSpec& spec, const juce::File& target, juce::String& error);

// Renders hits on a thread of its own, one at a time, so the editor never
// waits for one. The processor is made and destroyed on the message thread,
// where its timers and listeners live; only the rendering runs on the thread.
class HitRenderer
{
public:
    HitRenderer();
    // Waits for a render still running (a few hundred ms at most).
    ~HitRenderer();

    using Done = std::function<void (const juce::File& file, const juce::String& error)>;

    // Message thread. `done` is called on the message thread when the file is
    // written (error empty) or could not be.
    void start (const juce::MemoryBlock& state, const HitSpec& spec, const juce::File& target, Done done);
    bool isRendering() const noexcept { return running.load() > 0; }
    // Where the latest render ran: the message thread must never be the one.
    bool lastRenderRanOnTheMessageThread() const noexcept { return onMessageThread.load(); }

    // The "Renders" folder of the data folder, and a file there named after the
    // sound that no earlier render has taken, so a file a host already uses is never replaced.
    static juce::File rendersFolder();
    static juce::File freeRenderFile (const juce::String& soundName);

private:
    juce::ThreadPool pool { 1 };
    std::atomic<int> running { 0 };
    std::atomic<bool> onMessageThread { false };
};
} // namespace kavorex
