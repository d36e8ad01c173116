#pragma once

#include "EditHistory.h"

#include "../params/PadParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace kavorex
{
// Controllers a user taught to move parameters: MIDI learn. A controller
// moves one parameter (on any channel), and a parameter follows one controller.
//
// Threads: the audio thread hands over every controller message. While a
// parameter is listening it takes the controller; a mapped one sets the
// parameter's new value, which the audio thread plays at once. A timer on the
// message thread then passes each moved value to its parameter as a host's
// automation would (inside a gesture, so the host records it, and without an
// undo step). Between the threads only atomics: the audio thread never
// allocates, locks or calls a listener.
class MidiLearn : private juce::Timer
{
public:
    static constexpr int kNumControllers = 128;

    MidiLearn (juce::AudioProcessorValueTreeState& state, EditHistory& history);
    ~MidiLearn() override;

    // The modulation wheel (1) and the channel mode messages (120..127: all
    // sound off, reset, local control, all notes off and the mode changes)
    // keep their meaning.
    static bool isLearnable (int controller) noexcept;

    // ---- Message thread ----
    // The next learnable controller to arrive moves this parameter.
    void startLearning (int hostIndex);
    void stopLearning() noexcept { learning.store (-1); }
    int learningParameter() const noexcept { return learning.load(); }
    // The controller that moves the parameter, or -1.
    int controllerFor (int hostIndex) const noexcept;
    void forget (int hostIndex);
    void forgetAll();
    bool isEmpty() const noexcept;

    // The mappings in a plug-in state: <MIDI_LEARN> with a <CC number="7"
    // param="tonePitch"/> each; an invalid tree when there are none, so a state
    // without mappings stays as it was. Restoring drops what cannot be learnt
    // or names no parameter.
    static inline const juce::Identifier kTreeType { "MIDI_LEARN" };
    juce::ValueTree toTree() const;
    void fromTree (const juce::ValueTree& tree);

    // Passes every value the audio thread moved on to its parameter, and ends
    // a controller's gesture once it has rested for a while. The timer calls it.
    void forwardMovedValues();
    static constexpr juce::uint32 kGestureRestMs = 250;

    // ---- Audio thread ----
    // A controller message: the parameter it moved (-1 for none) and, in
    // plain, the value the parameter will hold once the value is passed on.
    int handleController (int controller, int value, float& plain) noexcept;
    // Calls apply (hostIndex, plain) for each value moved but not yet passed
    // on, so that reading the parameters does not take an older value back.
    template <typename Apply>
    void forEachValueInFlight (Apply&& apply) const noexcept
    {
        for (const auto& slot : slots)
        {
            const int hostIndex = slot.parameter.load (std::memory_order_acquire);
            if (hostIndex >= 0
                && slot.moved.load (std::memory_order_acquire) != slot.passedOn.load (std::memory_order_acquire))
                apply (hostIndex, plainFor (hostIndex, slot.normalised.load (std::memory_order_relaxed)));
        }
    }

private:
    struct Slot
    {
        std::atomic<int> parameter { -1 };
        std::atomic<float> normalised { 0.0f };
        std::atomic<uint32_t> moved { 0 };    // counts the audio thread's moves
        std::atomic<uint32_t> passedOn { 0 }; // the move the message thread passed on last
        // The message thread's own.
        bool inGesture = false;
        int gestureParameter = -1;
        juce::uint32 lastMoveMs = 0;
    };

    juce::AudioProcessorValueTreeState& state;
    EditHistory& history;
    std::array<juce::RangedAudioParameter*, kNumHostParams> parameters {};
    std::array<Slot, kNumControllers> slots;
    std::atomic<int> learning { -1 };

    // The plain value a parameter holds after the normalised one has passed
    // through it and the parameter state (bit for bit what the state will read).
    float plainFor (int hostIndex, float normalised) const noexcept;
    void assign (int controller, int hostIndex) noexcept;
    void endGesture (Slot& slot);
    void timerCallback() override { forwardMovedValues(); }
};
} // namespace kavorex
