#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// A hexagonal trigger pad: pressing it plays its note (60 on channel 1 unless
// told otherwise, as a kit's selected pad does) through the processor's
// keyboard state, louder the closer to the centre; releasing ends it.
class HexPad : public juce::Component
{
public:
    explicit HexPad (juce::MidiKeyboardState& keyboardState);

    static constexpr int kChannel = 1;
    static constexpr int kNote = 60;

    juce::MidiKeyboardState& keyboardState;
    bool pressed = false;
    int note = kNote, channel = kChannel; // what the next press plays

    // Called once a press has been dragged out of the pad (the note has then ended).
    std::function<void()> onDragOut;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // 1 at the centre, falling with the distance, never below 0.2.
    float velocityAt (juce::Point<float> position) const;

    // The same rule for any pad: 1 at the centre, 0.2 from 8/7 of the half width out.
    static float velocityFromCentre (float distance, float halfWidth) noexcept;

    // A press dragged this far (in the pad's pixels) becomes a drag out.
    static constexpr int kDragOutDistance = 8;

private:
    int pressedNote = kNote, pressedChannel = kChannel;

    void release();

    struct Geometry
    {
        float innerWidth, innerHeight, bodyHeight, captionHeight, radius;
        juce::Point<float> centre;
    };
    Geometry geometry() const;
};
} // namespace kavorex
