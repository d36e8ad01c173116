#include "HexPad.h"

#include "../skin/SkinLook.h"

namespace kavorex
{
namespace
{
constexpr float kStartAngle = juce::MathConstants<float>::pi / 6.0f; // two vertical sides

juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path path;
    path.addPolygon (centre, 6, radius, kStartAngle);
    return path;
}
} // namespace

HexPad::HexPad (juce::MidiKeyboardState& state) : keyboardState (state) {}

HexPad::Geometry HexPad::geometry() const
{
    Geometry geo {};
    geo.innerWidth = static_cast<float> (getWidth()) - 4.0f;
    geo.innerHeight = static_cast<float> (getHeight()) - 4.0f;
    geo.captionHeight = geo.innerHeight > 0.0f ? juce::jmin (geo.innerHeight, 14.0f) : 0.0f;
    geo.bodyHeight = geo.innerHeight >= 14.0f ? geo.innerHeight - 14.0f : 0.0f;
    const float w = juce::jmax (0.0f, geo.innerWidth), b = juce::jmax (0.0f, geo.bodyHeight);
    geo.centre = { 2.0f + w / 2.0f, 2.0f + b / 2.0f };
    geo.radius = juce::jmin (w, b) / 2.0f;
    return geo;
}

float HexPad::velocityFromCentre (float distance, float halfWidth) noexcept
{
    return juce::jlimit (0.2f, 1.0f, 1.0f - distance / juce::jmax (1.0f, halfWidth) * 0.7f);
}

float HexPad::velocityAt (juce::Point<float> position) const
{
    return velocityFromCentre (position.getDistanceFrom (geometry().centre),
                               0.5f * static_cast<float> (juce::jmax (1, getWidth())));
}

void HexPad::mouseDown (const juce::MouseEvent& e)
{
    pressed = true;
    repaint();
    // The note is kept, so the release ends the note that was played.
    pressedNote = note;
    pressedChannel = channel;
    keyboardState.noteOn (pressedChannel, pressedNote, velocityAt (e.position));
}

void HexPad::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || onDragOut == nullptr || e.getDistanceFromDragStart() < kDragOutDistance
        || contains (e.getPosition()))
        return;
    release();
    onDragOut();
}

// The note lasts from press to release, wherever the pointer went in between.
void HexPad::mouseUp (const juce::MouseEvent&)
{
    if (pressed)
        release();
}

void HexPad::release()
{
    pressed = false;
    repaint();
    keyboardState.noteOff (pressedChannel, pressedNote, 0.0f);
}

void HexPad::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto geo = geometry();
    const auto body = hexagon (geo.centre, geo.radius);
    const juce::Colour accent (p.accent);

    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillPath (body, juce::AffineTransform::translation (0.0f, 2.0f));

    const auto top = pressed ? accent.brighter (0.3f) : juce::Colour (0xff2b2b33);
    const auto bottom = pressed ? accent.darker (0.5f) : juce::Colour (0xff101013);
    g.setGradientFill (
        juce::ColourGradient (top, geo.centre.x, 2.0f, bottom, geo.centre.x, 2.0f + geo.bodyHeight, false));
    g.fillPath (body);

    g.setColour (accent);
    g.strokePath (body, juce::PathStrokeType (2.0f));

    const float inset = 0.22f * geo.innerWidth;
    const float ringRadius =
        juce::jmin (juce::jmax (0.0f, geo.innerWidth - 2.0f * inset), juce::jmax (0.0f, geo.bodyHeight - 2.0f * inset))
        / 2.0f;
    g.setColour (juce::Colour (0x40ffffff));
    g.strokePath (hexagon (geo.centre, ringRadius), juce::PathStrokeType (1.0f));

    g.setColour (juce::Colour (p.textDim));
    g.setFont (skinFontFor (*this, 10.0f, 2));
    g.drawText (
        "HIT",
        juce::Rectangle<float> (2.0f, 2.0f + geo.innerHeight - geo.captionHeight, geo.innerWidth, geo.captionHeight),
        juce::Justification::centred, true);
}
} // namespace kavorex
