#pragma once

#include "ViewContext.h"

namespace kavorex
{
// A control's own menu (right-click a knob, list or switch): MIDI learn, and
// the hint that lies across the control while its parameter listens for a
// controller.
class LearnMenu
{
public:
    LearnMenu (ViewContext context, juce::Component& controls) : view (std::move (context)), controls (controls) {}

    // Every control among the view's descendants offers this menu; the hint becomes a hidden child of the view.
    void connect();
    juce::PopupMenu build (int hostIndex) const;
    void show (int hostIndex, juce::Component& control);
    void handle (int hostIndex, int result, juce::Component* control);
    // Shows or hides the hint as the learning goes on (the view's timer calls it).
    void showHint();

    juce::Label hint;

private:
    ViewContext view;
    juce::Component& controls; // the view, which holds the controls and the hint
    juce::Component::SafePointer<juce::Component> learningControl;
};
} // namespace kavorex
