// The Modern knob: a flat track ring with the value arc, a softly lit body and
// a pointer line; it brightens while hovered or dragged.

#include "LookAndFeelModern.h"

#include "SkinDrawing.h"

namespace kavorex
{
void LookAndFeelModern::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (3.0f);
    const float side = juce::jmin (area.getWidth(), area.getHeight());
    const float radius = side / 2.0f;
    const auto centre = area.getCentre();
    const float cx = centre.x, cy = centre.y;
    const float track = juce::jmax (2.5f, 0.075f * side);
    const bool hover = slider.isMouseOverOrDragging();

    const float valueAngle = startAngle + position * (endAngle - startAngle);
    const float originAngle = SkinDrawing::valueArcOrigin (slider, startAngle, endAngle);

    g.setColour (juce::Colour (0xff2a2f37));
    SkinDrawing::strokeArc (g, centre, radius - track, startAngle, endAngle, track);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId).withAlpha (hover ? 1.0f : 0.9f));
    SkinDrawing::strokeArc (g, centre, radius - track, juce::jmin (valueAngle, originAngle),
                            juce::jmax (valueAngle, originAngle), track);

    const float k = radius - 2.3f * track;
    if (k <= 0.0f)
        return;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (hover ? 0xff2c3139 : 0xff262a31), cy - k,
                                                       juce::Colour (0xff1a1d22), cy + k));
    g.fillEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k);
    g.setColour (juce::Colour (0x18ffffff));
    g.drawEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k, 1.0f);

    const float dx = std::sin (valueAngle), dy = -std::cos (valueAngle);
    g.setColour (juce::Colours::white.withAlpha (0.92f));
    g.drawLine (cx + 0.35f * k * dx, cy + 0.35f * k * dy, cx + 0.82f * k * dx, cy + 0.82f * k * dy,
                juce::jmax (1.8f, 0.045f * side));
}
} // namespace kavorex
