#include "RetroLogo.h"

namespace kavorex
{
juce::Path hexagon (juce::Point<float> centre, float radius)
{
    juce::Path p;
    p.addPolygon (centre, 6, radius, juce::MathConstants<float>::pi / 6.0f);
    return p;
}

namespace
{
juce::Path hexagonIn (juce::Rectangle<float> box)
{
    return hexagon (box.getCentre(), 0.5f * juce::jmin (box.getWidth(), box.getHeight()));
}

void drawEmblem (juce::Graphics& g, juce::Rectangle<float> area, float d)
{
    const juce::Rectangle<float> box (area.getX() + 4.0f, area.getY() + 4.0f, d - 8.0f, area.getHeight() - 8.0f);
    g.setColour (juce::Colour (0xffe0242e));
    g.fillPath (hexagonIn (box));
    g.setColour (juce::Colours::black);
    g.strokePath (hexagonIn (box.reduced (0.18f * (d - 8.0f))), juce::PathStrokeType (2.5f));
    g.setColour (juce::Colours::white);
    g.fillPath (hexagonIn (box.reduced (0.36f * (d - 8.0f))));
}

// The word as a path, slanted forwards and fitted into the width budget and 74 % of the height.
juce::Path wordPath (float tx, float y, float widthBudget, float height)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (
        juce::Font (juce::Font::getDefaultSansSerifFontName(), 100.0f, juce::Font::bold).withHorizontalScale (1.12f),
        "KAVOREX", 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    auto toOrigin = [&path] {
        const auto b = path.getBounds();
        path.applyTransform (juce::AffineTransform::translation (-b.getX(), -b.getY()));
    };
    toOrigin();
    path.applyTransform (juce::AffineTransform::shear (-0.24f, 0.0f));
    toOrigin();
    const auto b = path.getBounds();
    const float scale = juce::jmin (widthBudget / b.getWidth(), 0.74f * height / b.getHeight());
    path.applyTransform (juce::AffineTransform::scale (scale).translated (tx, y));
    return path;
}

void drawScanLines (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> b)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (path);
    g.setColour (juce::Colour (0xff0c0c0f));
    float top = b.getY() + 0.56f * b.getHeight();
    for (float h = 1.0f; top < b.getBottom(); top += 5.5f, h += 0.7f)
        g.fillRect (b.getX(), top, b.getWidth(), h);
}
} // namespace

void drawRetroLogo (juce::Graphics& g, juce::Rectangle<float> area)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const float d = juce::jmin (w, h);
    drawEmblem (g, area, d);

    const float gap = juce::jmin (10.0f, w - d);
    const float tx = x + d + gap, widthBudget = w - d - gap;
    const auto path = wordPath (tx, y, widthBudget, h);
    const auto b = path.getBounds();

    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.fillPath (path, juce::AffineTransform::translation (2.5f, 3.0f));

    juce::ColourGradient chrome (juce::Colours::white, 0.0f, b.getY(), juce::Colour (0xffff6a1a), 0.0f, b.getBottom(),
                                 false);
    chrome.addColour (0.30, juce::Colour (0xffc7ccd6));
    chrome.addColour (0.49, juce::Colour (0xff59606e));
    chrome.addColour (0.51, juce::Colour (0xffff2f8e));
    chrome.addColour (0.75, juce::Colour (0xffe0242e));
    g.setGradientFill (chrome);
    g.fillPath (path);

    drawScanLines (g, path, b);

    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.strokePath (path, juce::PathStrokeType (0.8f));

    g.setColour (juce::Colour (0xffe0242e));
    g.setFont (juce::Font (0.17f * h, juce::Font::bold).withExtraKerningFactor (0.42f));
    g.drawText ("ELECTRONIC  DRUM  SYNTHESIZER",
                juce::Rectangle<float> (tx + 4.0f, b.getBottom() + 1.0f, widthBudget, 0.22f * h),
                juce::Justification::centredLeft, false);
}
} // namespace kavorex
