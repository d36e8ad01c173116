#include "SkinDrawing.h"

namespace kavorex
{
namespace SkinDrawing
{
std::uint32_t withAlpha (std::uint32_t argb, float alpha)
{
    return juce::Colour (argb).withAlpha (alpha).getARGB();
}

juce::Rectangle<float> buttonFrame (const juce::Component& button)
{
    const auto bounds = button.getLocalBounds().toFloat();
    return { bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (0.0f, bounds.getWidth() - 1.0f),
             juce::jmax (0.0f, bounds.getHeight() - 1.0f) };
}

float valueArcOrigin (juce::Slider& slider, float startAngle, float endAngle)
{
    if (slider.getMinimum() < 0.0 && slider.getMaximum() > 0.0)
        return startAngle + static_cast<float> (slider.valueToProportionOfLength (0.0)) * (endAngle - startAngle);
    return startAngle;
}

void strokeArc (juce::Graphics& g, juce::Point<float> centre, float radius, float fromAngle, float toAngle, float width)
{
    if (fromAngle == toAngle || radius <= 0.0f)
        return;
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
    g.strokePath (arc, juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font retroFont (float height, bool bold)
{
    return juce::Font (height, bold ? juce::Font::bold : juce::Font::plain).withExtraKerningFactor (0.04f);
}

void drawSwitchCaption (juce::Graphics& g, const juce::Button& button, juce::Rectangle<int> area,
                        const juce::Font& font, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (font);
    g.drawText (button.getButtonText(), area, juce::Justification::centredTop, true);
}
} // namespace SkinDrawing
} // namespace kavorex
