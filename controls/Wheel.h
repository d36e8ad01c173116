#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// A vertical performance wheel in a slot. Bipolar (-1..+1) wheels spring back
// to the centre when released, unipolar (0..1) ones stay where they are left.
// It only reports its position; the owner stores it where the engine reads it.
class Wheel : public juce::Component
{
public:
    Wheel (const juce::String& label, bool bipolar);

    std::function<void (float)> onChange; // every position the user sets
    juce::String label;
    bool bipolar;
    float value = 0.0f;        // the shown position; the owner's timer writes it while not dragging
    float valueAtPress = 0.0f; // value when the current drag began
    bool dragging = false;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setByUser (float newValue);
};
} // namespace kavorex
