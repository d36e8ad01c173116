#include "FilterView.h"

#include "../skin/SkinLook.h"

#include <cmath>

namespace kavorex
{
namespace
{
constexpr float kLabelStrip = 14.0f;
constexpr double kReferenceShift = 0.02; // a cutoff moved by more than this share shows its origin too

double limitCutoff (double f)
{
    return juce::jlimit (20.0, 20000.0, f);
}

void paintLegend (juce::Graphics& g, const juce::Component& view, juce::Rectangle<float> plot,
                  const std::vector<std::pair<juce::String, juce::uint32>>& legend)
{
    const SkinPalette& p = skinPaletteFor (view);
    const auto font = skinFontFor (view, 10.5f, 1);
    g.setFont (font);
    if (legend.empty())
    {
        g.setColour (juce::Colour (p.textDim));
        g.drawText ("Noise and voice filter are off", plot, juce::Justification::centred, true);
        return;
    }
    const float X = plot.getX(), Y = plot.getY(), W = plot.getWidth();
    for (size_t i = 0; i < legend.size(); ++i)
    {
        const auto& [text, colour] = legend[i];
        const float y = Y + 6 + 22 * static_cast<float> (i);
        const float cw = static_cast<float> (font.getStringWidth (text) + 20);
        g.setColour (juce::Colour (p.panel).withAlpha (0.85f));
        g.fillRoundedRectangle (X + W - cw - 8, y, cw, 18, 9);
        g.setColour (juce::Colour (colour));
        g.fillEllipse (X + W - cw - 2, y + 6, 6, 6);
        g.setColour (juce::Colour (p.text));
        g.drawText (text, static_cast<int> (X + W - cw + 7), static_cast<int> (y), static_cast<int> (cw) - 10, 18,
                    juce::Justification::centredLeft, true);
    }
}
} // namespace

juce::String filterFrequencyText (double f)
{
    if (f >= 1000.0)
        return juce::String (f / 1000.0, 1) + " kHz";
    return juce::String (static_cast<int> (std::nearbyint (f))) + " Hz";
}

juce::Rectangle<float> FilterView::plotArea() const
{
    const auto c = contentArea();
    return c.withHeight (juce::jmax (0.0f, c.getHeight() - kLabelStrip));
}

FilterView::Picture FilterView::describe (double time) const
{
    const bool recent = (time - triggerTime) < kSweepShownFor;
    const double octaves = (monitor.lastNote.load() - 60) / 12.0;
    Picture picture;

    if (param (kNoiseLevel) > 0.5f)
    {
        const int type = static_cast<int> (param (kNoiseFilter));
        const double f0 = param (kNoiseCutoff);
        const double r = param (kNoiseReso) / 100.0;
        const double sweep = recent ? monitor.envSweep.load() : 0.0;
        const double fc =
            limitCutoff (f0 * std::exp2 (param (kNoiseSweep) * sweep + param (kNoiseTrack) / 100.0 * octaves));
        if (std::abs (fc - f0) > kReferenceShift * f0)
            picture.curves.push_back ({ type, f0, r, { blue, false, 0.0f, 1.0f } });
        picture.curves.push_back ({ type, fc, r, { blue, true, 2.0f * sourceLevels[VizBase::noise], 2.0f } });
        picture.legend.emplace_back ("NOISE " + optionName (kNoiseFilter) + "  " + filterFrequencyText (fc), blue);
    }

    if (param (kFiltType) > 0.5f)
    {
        const int type = static_cast<int> (param (kFiltType));
        const double envelope = recent ? monitor.envFilter.load() : 0.0;
        const double fc = limitCutoff (
            param (kFiltCutoff) * std::exp2 (param (kFiltTrack) / 100.0 * octaves + param (kFiltEnv) * envelope));
        picture.curves.push_back (
            { type, fc, param (kFiltReso) / 100.0, { orange, false, 2.0f * sourceLevels[VizBase::voice], 2.0f } });
        picture.legend.emplace_back ("VOICE " + optionName (kFiltType) + "  " + filterFrequencyText (fc), orange);
    }
    return picture;
}

void FilterView::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    paintFrame (g, "FILTERS");
    const auto plot = plotArea();
    const float X = plot.getX(), Y = plot.getY(), W = plot.getWidth(), Hp = plot.getHeight();

    g.setColour (juce::Colour (p.graphBackground));
    g.fillRoundedRectangle (plot, 5.0f);
    g.setFont (skinFontFor (*this, 10.0f, 0));

    for (int f : { 100, 1000, 10000 })
    {
        const int x = static_cast<int> (filterPlotX (plot, f));
        g.setColour (juce::Colour (p.graphGrid));
        g.drawVerticalLine (x, Y, Y + Hp);
        g.setColour (juce::Colour (grey));
        g.drawText (f >= 1000 ? juce::String (f / 1000) + "k" : juce::String (f), x - 20, static_cast<int> (Y + Hp) + 1,
                    40, 12, juce::Justification::centred, true);
    }
    for (int level : { -24, -12, 0, 12 })
    {
        g.setColour (juce::Colour (level == 0 ? p.line : p.graphGrid));
        g.drawHorizontalLine (static_cast<int> (filterPlotY (plot, level)), X, X + W);
    }

    const Picture picture = describe (now());
    for (const auto& curve : picture.curves)
        drawFilterResponse (g, plot, curve.type, curve.cutoff, curve.resonance, curve.style);
    paintLegend (g, *this, plot, picture.legend);
}

// The picture is a function of its curves: cutoffs (which carry the note and
// the sweep) and the alphas the held levels give them.
void FilterView::addMotion (std::vector<float>& key, double time) const
{
    for (const auto& curve : describe (time).curves)
    {
        key.push_back (static_cast<float> (curve.cutoff));
        key.push_back (alphaByte (filterStrokeAlpha (curve.style.level)));
        key.push_back (curve.style.filled ? alphaByte (filterFillAlpha (curve.style.level)) : -1.0f);
    }
}
} // namespace kavorex
