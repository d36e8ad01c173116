#include "Wheel.h"

#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
Wheel::Wheel (const juce::String& labelText, bool isBipolar) : label (labelText), bipolar (isBipolar) {}

void Wheel::setByUser (float newValue)
{
    value = newValue;
    if (onChange)
        onChange (newValue);
    repaint();
}

void Wheel::mouseDown (const juce::MouseEvent&)
{
    valueAtPress = value;
    dragging = true;
}

// 80 % of the height covers the whole range, upwards raises the value.
void Wheel::mouseDrag (const juce::MouseEvent& e)
{
    const float travel = 0.8f * static_cast<float> (getHeight());
    if (travel <= 0.0f)
        return;
    const float dy = static_cast<float> (e.getDistanceFromDragStartY());
    const float v = valueAtPress - dy / travel * (bipolar ? 2.0f : 1.0f);
    setByUser (juce::jlimit (bipolar ? -1.0f : 0.0f, 1.0f, v));
}

void Wheel::mouseUp (const juce::MouseEvent&)
{
    dragging = false;
    if (bipolar)
        setByUser (0.0f);
}

void Wheel::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto bounds = getLocalBounds().toFloat();
    const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    const float captionHeight = juce::jmin (h, 14.0f);
    g.setColour (juce::Colour (p.textDim));
    g.setFont (skinFontFor (*this, 10.0f, 2));
    g.drawText (label, juce::Rectangle<float> (x, y + h - captionHeight, w, captionHeight),
                juce::Justification::centred, true);
    const float h1 = h - captionHeight;

    const juce::Rectangle<float> slot (x + 3.0f, y + 2.0f, juce::jmax (0.0f, w - 6.0f), juce::jmax (0.0f, h1 - 4.0f));
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (slot, 4.0f);

    // The body is lit in the middle and dark at both ends, like a cylinder.
    const juce::Rectangle<float> body (slot.getX() + 4.0f, slot.getY() + 3.0f,
                                       juce::jmax (0.0f, slot.getWidth() - 8.0f),
                                       juce::jmax (0.0f, slot.getHeight() - 6.0f));
    juce::ColourGradient shade (juce::Colour (0xff1a1a1e), body.getX(), body.getY(), juce::Colour (0xff1a1a1e),
                                body.getX(), body.getBottom(), false);
    shade.addColour (0.5, juce::Colour (0xff4a4a54));
    g.setGradientFill (shade);
    g.fillRoundedRectangle (body, 3.0f);

    const float u = bipolar ? (value + 1.0f) * 0.5f : value;

    // Ridges 7 apart that scroll by 40 over the whole travel, wrapping around the body.
    g.setColour (juce::Colour (0x40000000));
    const float period = body.getHeight() + 10.0f;
    for (int i = -12; i <= 23; ++i)
    {
        const float ly = body.getY() + std::fmod (7.0f * static_cast<float> (i) - 40.0f * u + 400.0f, period);
        if (ly > body.getY() && ly < body.getBottom())
            g.drawHorizontalLine (static_cast<int> (ly), body.getX() + 2.0f, body.getRight() - 2.0f);
    }

    const float thumbCentre = body.getBottom() - 6.0f - (body.getHeight() - 12.0f) * u;
    g.setColour (juce::Colour (p.accent));
    g.fillRoundedRectangle (body.getX() + 2.0f, thumbCentre - 2.5f, body.getWidth() - 4.0f, 5.0f, 1.5f);
}
} // namespace kavorex
