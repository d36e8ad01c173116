#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// The rotary slider inside every knob. With Ctrl or Alt held it moves in fine,
// unit-aware steps: while dragging one step per 4 units of pointer travel, and
// one step per wheel event. Alt is handed on to the library slider as Ctrl, so
// that Alt+click is a fine drag and not the library's reset-to-default click.
class FineSlider : public juce::Slider
{
public:
    // Pixels of pointer travel for the whole range; the knob sets this drag sensitivity.
    static constexpr int kDragDistance = 220;

    // The fine step size for a value; empty means the slider's interval.
    std::function<double (double)> fineStep;
    double anchorValue = 0.0; // the value when the current fine drag began
    double stepSize = 1.0;    // the step chosen then, kept for the whole drag
    bool fineActive = false;  // the current drag is a fine drag

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double snapValue (double attemptedValue, DragMode) override;

private:
    double stepFor (double value) const;
    void startFineDrag (const juce::MouseEvent&);

    // Pointer travel is counted from where the fine drag began, not read back
    // from the attempted value: that value stops at the end of the range, which
    // would cap a fine drag near the top after a few steps.
    juce::Point<float> fineDragStart, pointer;
};
} // namespace kavorex
