#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
// A five-pointed star that marks a favourite: an outline when off, filled
// with the skin's accent when on.
class StarButton : public juce::Button
{
public:
    StarButton();

    static juce::Path starPath (juce::Rectangle<float> area);
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
} // namespace kavorex
