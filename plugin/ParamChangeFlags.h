#pragma once

#include "../params/PadParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <vector>

namespace kavorex
{
// Tells the audio thread which groups of host parameters changed since it last
// looked, so that a block reads only those instead of all of them: the instrument's
// own rows (pad 1's sound and the master section), each further pad's sound,
// and the pads' switches, sends and tunes.
//
// A mark is raised after the parameter state has stored the new value (its
// listeners are called after the store), so the audio thread, taking the
// marks before it reads, never misses a value.
class ParamChangeFlags
{
public:
    static constexpr uint32_t kOwnRows = 1u; // bit p, for p = 1..15: pad p's sound
    static constexpr uint32_t kPadSwitches = 1u << kNumPads;
    static constexpr uint32_t kAll = (kPadSwitches << 1) - 1u;

    explicit ParamChangeFlags (juce::AudioProcessorValueTreeState& state);
    ~ParamChangeFlags();

    // Audio thread: the groups marked since the last call.
    uint32_t take() noexcept { return pending.exchange (0, std::memory_order_acquire); }
    // Any thread: every group is read again at the next block.
    void markAll() noexcept { pending.fetch_or (kAll, std::memory_order_release); }

    static uint32_t groupOf (int hostIndex) noexcept;

private:
    struct Watch : juce::AudioProcessorValueTreeState::Listener
    {
        std::atomic<uint32_t>* marks = nullptr;
        uint32_t group = 0;
        void parameterChanged (const juce::String&, float) override
        {
            marks->fetch_or (group, std::memory_order_release);
        }
    };

    juce::AudioProcessorValueTreeState& state;
    std::vector<Watch> watches;
    std::atomic<uint32_t> pending { kAll };
};
} // namespace kavorex
