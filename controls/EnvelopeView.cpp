#include "EnvelopeView.h"

#include "../skin/SkinLook.h"
#include "EnvelopeLayers.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr float kLabelStrip = 14.0f;

float roundEven (float v)
{
    return std::nearbyint (v);
}

juce::Path areaUnder (const juce::Path& curve, juce::Rectangle<float> plot)
{
    juce::Path area (curve);
    area.lineTo (plot.getRight(), plot.getBottom());
    area.lineTo (plot.getX(), plot.getBottom());
    area.closeSubPath();
    return area;
}

void paintLegend (juce::Graphics& g, const juce::Component& view, juce::Rectangle<float> plot,
                  const std::vector<EnvelopeLayer>& layers)
{
    const SkinPalette& p = skinPaletteFor (view);
    const auto font = skinFontFor (view, 10.5f, 1);
    g.setFont (font);
    if (layers.empty())
    {
        g.setColour (juce::Colour (p.textDim));
        g.drawText ("No active layers", plot, juce::Justification::centred, true);
        return;
    }
    const float X = plot.getX(), Y = plot.getY();
    float cx = X + 8;
    for (const auto& layer : layers)
    {
        const float cw = static_cast<float> (font.getStringWidth (layer.name) + 20);
        g.setColour (juce::Colour (p.panel).withAlpha (0.85f));
        g.fillRoundedRectangle (cx, Y + 6, cw, 18, 9);
        g.setColour (juce::Colour (layer.colour));
        g.fillEllipse (cx + 6, Y + 12, 6, 6);
        g.setColour (juce::Colour (p.text));
        g.drawText (layer.name, static_cast<int> (cx) + 15, static_cast<int> (Y) + 6, static_cast<int> (cw) - 15, 18,
                    juce::Justification::centredLeft, true);
        cx += cw + 6;
    }
}
} // namespace

juce::Rectangle<float> EnvelopeView::plotArea() const
{
    const auto c = contentArea();
    return c.withHeight (juce::jmax (0.0f, c.getHeight() - kLabelStrip));
}

void EnvelopeView::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    paintFrame (g, "ENVELOPES");
    const auto plot = plotArea();
    const float X = plot.getX(), Y = plot.getY(), W = plot.getWidth(), Hp = plot.getHeight();

    float params[kNumParams];
    readParams (params);
    const double E = envelopeWindow (params);
    const int N = juce::jmax (kMinPoints, static_cast<int> (W));
    const auto layers = buildEnvelopeLayers (params, E, N);

    g.setColour (juce::Colour (p.graphBackground));
    g.fillRoundedRectangle (plot, 5.0f);
    g.setFont (skinFontFor (*this, 10.0f, 0));

    for (double r : envelopeGridTimes (E))
    {
        const int x = static_cast<int> (X + r / E * W);
        g.setColour (juce::Colour (p.graphGrid));
        g.drawVerticalLine (x, Y, Y + Hp);
        g.setColour (juce::Colour (grey));
        g.drawText (formatDuration (r), x - 30, static_cast<int> (Y + Hp) + 1, 60, 12, juce::Justification::centred,
                    true);
    }
    g.setColour (juce::Colour (p.graphGrid));
    for (float v : { 0.25f, 0.5f, 0.75f })
        g.drawHorizontalLine (static_cast<int> (Y + Hp - v * Hp), X, X + W);

    const double elapsed = now() - triggerTime;
    const auto playX = static_cast<float> (X + elapsed / E * W);
    const bool playing = elapsed >= 0.0 && elapsed < E;

    auto pointAt = [&] (const EnvelopeLayer& layer, int k) {
        return juce::Point<float> (X + static_cast<float> (k) * W / static_cast<float> (N - 1),
                                   Y + Hp - 2 - layer.values[static_cast<size_t> (k)] * (Hp - 6));
    };

    for (const auto& layer : layers)
    {
        juce::Path curve;
        curve.startNewSubPath (pointAt (layer, 0));
        for (int k = 1; k < N; ++k)
            curve.lineTo (pointAt (layer, k));

        const juce::Colour colour (layer.colour);
        if (layer.dashed)
        {
            juce::Path dashes;
            const float lengths[] = { 5.0f, 4.0f };
            juce::PathStrokeType (1.6f).createDashedStroke (dashes, curve, lengths, 2);
            g.setColour (colour.withAlpha (0.9f));
            g.fillPath (dashes);
            continue;
        }

        const juce::Path area = areaUnder (curve, plot);
        g.setGradientFill (
            juce::ColourGradient (colour.withAlpha (0.22f), X, Y, colour.withAlpha (0.02f), X, Y + Hp, false));
        g.fillPath (area);
        if (playing)
        {
            // What has been played already is brighter.
            juce::Graphics::ScopedSaveState saved (g);
            g.reduceClipRegion (static_cast<int> (roundEven (juce::jmin (playX, X))), static_cast<int> (roundEven (Y)),
                                static_cast<int> (roundEven (juce::jmax (0.0f, playX - X))),
                                static_cast<int> (roundEven (Hp)));
            g.setColour (colour.withAlpha (0.28f));
            g.fillPath (area);
        }
        g.setColour (colour);
        g.strokePath (curve, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
    }

    if (playing)
    {
        g.setColour (juce::Colours::white.withAlpha (0.55f));
        g.drawVerticalLine (static_cast<int> (playX), Y, Y + Hp);
        const float along = W > 0.0f ? (playX - X) / W * static_cast<float> (N - 1) : 0.0f;
        const int i = juce::jlimit (0, N - 1, static_cast<int> (along));
        for (const auto& layer : layers)
        {
            const auto point = pointAt (layer, i);
            const juce::Colour colour (layer.colour);
            g.setColour (colour.withAlpha (0.35f));
            g.fillEllipse (juce::Rectangle<float> (14, 14).withCentre (point));
            g.setColour (colour);
            g.fillEllipse (juce::Rectangle<float> (7, 7).withCentre (point));
        }
    }

    paintLegend (g, *this, plot, layers);

    // The window's length at the bottom right, on a patch of the plot's own
    // background so that no curve runs through it.
    const auto font = skinFontFor (*this, 10.0f, 0);
    const auto length = formatDuration (E);
    const juce::Rectangle<int> lengthArea (static_cast<int> (roundEven (X)), static_cast<int> (roundEven (Y)),
                                           static_cast<int> (roundEven (W)),
                                           static_cast<int> (roundEven (juce::jmax (0.0f, Hp - 2))));
    const int textWidth = juce::roundToInt (font.getStringWidthFloat (length)) + 6;
    const int textHeight = juce::roundToInt (font.getHeight()) + 2;
    g.setColour (juce::Colour (p.graphBackground));
    g.fillRect (juce::Rectangle<int> (lengthArea.getRight() - textWidth, lengthArea.getBottom() - textHeight, textWidth,
                                      textHeight)
                    .getIntersection (lengthArea));
    g.setColour (juce::Colour (grey));
    g.setFont (font);
    g.drawText (length, lengthArea, juce::Justification::bottomRight, true);
}

// Apart from the parameters, only the playhead moves the picture, and only
// while it crosses the window.
void EnvelopeView::addMotion (std::vector<float>& key, double time) const
{
    float params[kNumParams];
    readParams (params);
    const double elapsed = time - triggerTime;
    const bool playing = elapsed >= 0.0 && elapsed < envelopeWindow (params);
    key.push_back (playing ? static_cast<float> (elapsed) : -1.0f);
}
} // namespace kavorex
