// The Retro knob: a dark track with the value arc, a shadowed body with a grip
// ring, a cap and a white pointer.

#include "LookAndFeel80s.h"

#include "SkinDrawing.h"

namespace kavorex
{
void LookAndFeel80s::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (2.0f);
    const float radius = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const auto centre = area.getCentre();
    const float cx = centre.x, cy = centre.y;

    const float valueAngle = startAngle + position * (endAngle - startAngle);
    const float originAngle = SkinDrawing::valueArcOrigin (slider, startAngle, endAngle);

    g.setColour (juce::Colour (0xff050506));
    SkinDrawing::strokeArc (g, centre, radius - 2.0f, startAngle, endAngle, 3.2f);
    g.setColour (slider.findColour (juce::Slider::rotarySliderFillColourId));
    SkinDrawing::strokeArc (g, centre, radius - 2.0f, juce::jmin (valueAngle, originAngle),
                            juce::jmax (valueAngle, originAngle), 3.2f);

    const float k = radius - 7.0f;
    if (k <= 0.0f)
        return;

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillEllipse (cx - k - 1.0f, cy - k + 1.5f, 2.0f * k + 2.0f, 2.0f * k + 2.0f);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff4a4a52), cx - 0.6f * k, cy - 0.8f * k,
                                             juce::Colour (0xff111114), cx + 0.7f * k, cy + k, true));
    g.fillEllipse (cx - k, cy - k, 2.0f * k, 2.0f * k);

    g.setColour (juce::Colour (0x22ffffff));
    for (int i = 0; i < 24; ++i)
    {
        const float angle = static_cast<float> (i) * juce::MathConstants<float>::twoPi / 24.0f;
        const float dx = std::cos (angle), dy = std::sin (angle);
        g.drawLine (cx + 0.78f * k * dx, cy + 0.78f * k * dy, cx + k * dx, cy + k * dy, 1.0f);
    }

    const float cap = 0.68f * k;
    g.setGradientFill (
        juce::ColourGradient::vertical (juce::Colour (0xff3b3b42), cy - cap, juce::Colour (0xff17171b), cy + cap));
    g.fillEllipse (cx - cap, cy - cap, 2.0f * cap, 2.0f * cap);
    g.setColour (juce::Colour (0x30ffffff));
    g.drawEllipse (cx - cap, cy - cap, 2.0f * cap, 2.0f * cap, 0.8f);

    juce::Path pointer;
    pointer.addRoundedRectangle (-1.4f, 1.5f - k, 2.8f, 0.55f * k, 1.2f);
    g.setColour (juce::Colours::white);
    g.fillPath (pointer, juce::AffineTransform::rotation (valueAngle).translated (cx, cy));
}
} // namespace kavorex
