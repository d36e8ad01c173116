#include "StarButton.h"

#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
StarButton::StarButton() : juce::Button ("favourite")
{
    setClickingTogglesState (false); // the preset manager holds the state; the owner shows it
}

juce::Path StarButton::starPath (juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    const float outer = 0.5f * juce::jmin (area.getWidth(), area.getHeight());
    const float inner = outer * 0.45f;
    juce::Path star;
    for (int i = 0; i < 10; ++i)
    {
        const float radius = i % 2 == 0 ? outer : inner;
        const float angle = juce::MathConstants<float>::pi * (static_cast<float> (i) / 5.0f - 0.5f);
        const juce::Point<float> p (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));
        if (i == 0)
            star.startNewSubPath (p);
        else
            star.lineTo (p);
    }
    star.closeSubPath();
    return star;
}

void StarButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (p.display));
    g.fillRoundedRectangle (bounds.reduced (0.5f), 3.0f);
    g.setColour (juce::Colour (highlighted || down ? p.textDim : p.line));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 3.0f, 1.0f);

    const auto star = starPath (bounds.reduced (bounds.getHeight() * 0.22f));
    if (getToggleState())
    {
        g.setColour (juce::Colour (p.highlight));
        g.fillPath (star);
    }
    else
    {
        g.setColour (juce::Colour (p.textDim));
        g.strokePath (star, juce::PathStrokeType (1.2f, juce::PathStrokeType::curved));
    }
}
} // namespace kavorex
