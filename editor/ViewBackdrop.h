#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

namespace kavorex
{
// The view's still background (header, panels, captions, the keyboard's frame)
// as the bottom child, kept in an image at the screen's scale. Every repaint
// of a control repaints the background under it; copied from the image, that
// costs a blit instead of redrawing gradients and paths. Its owner repaints it
// when the picture changes (the Modern skin's page).
class ViewBackdrop : public juce::Component
{
public:
    explicit ViewBackdrop (std::function<void (juce::Graphics&)> painter) : paintBackground (std::move (painter))
    {
        setOpaque (true);
        setInterceptsMouseClicks (false, false);
        setBufferedToImage (true);
    }

    void paint (juce::Graphics& g) override { paintBackground (g); }

private:
    std::function<void (juce::Graphics&)> paintBackground;
};
} // namespace kavorex
