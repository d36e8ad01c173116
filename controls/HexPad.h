#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A hexagonal trigger pad: pressing it plays note 60 on channel 1 through the
// processor's keyboard state, louder the closer to the centre; releasing ends it.
class HexPad : public juce::Component
{
public:
    explicit HexPad (juce::MidiKeyboardState& keyboardState);

    static constexpr int kChannel = 1;
    static constexpr int kNote = 60;

    juce::MidiKeyboardState& keyboardState;
    bool pressed = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // 1 at the centre, falling with the distance, never below 0.2.
    float velocityAt (juce::Point<float> position) const;

private:
    struct Geometry
    {
        float innerWidth, innerHeight, bodyHeight, captionHeight, radius;
        juce::Point<float> centre;
    };
    Geometry geometry() const;
};
