#include "EqGraph.h"

#include "../skin/SkinLook.h"
#include "../effects/MasterEq.h"
#include "EqBands.h"
#include "EqControls.h"

#include <cmath>
#include <cstring>

namespace kavorex
{
namespace
{
constexpr float kLn1000 = 6.9077554f;
constexpr float kPlotInset = 4.0f;
constexpr float kGainSpan = 20.0f; // dB from the middle to either edge of the plot
constexpr int kCurvePoints = 241;
constexpr juce::uint32 kLabelColour = 0xff55555e;
constexpr juce::uint32 kFillColourOn = 0xffff6a1a; // the same in both skins
constexpr float kFillAlpha = 0.18f;

const char* const kGraphHelp =
    "Drag a node: frequency / gain.  Wheel: Q.  Double-click: reset gain (cut nodes: on/off)";

juce::String frequencyLabel (int f)
{
    return f >= 1000 ? juce::String (f / 1000) + "k" : juce::String (f);
}
} // namespace

EqGraph::EqGraph (juce::AudioProcessorValueTreeState& s, EqControls* c) : state (s), controls (c)
{
    for (int i = 0; i < kNumParams; ++i)
        rawValues[static_cast<size_t> (i)] = state.getRawParameterValue (kParamSpecs[i].id);
    setTooltip (kGraphHelp);
    startTimerHz (kTimerHz);
}

EqGraph::~EqGraph()
{
    stopTimer();
}

float EqGraph::raw (int index) const
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    if (const auto* value = rawValues[static_cast<size_t> (index)])
        return value->load();
    return kParamSpecs[index].defaultValue;
}

void EqGraph::readAll (float (&values)[kNumParams]) const
{
    for (int i = 0; i < kNumParams; ++i)
        values[i] = raw (i);
}

int EqGraph::selectedBand() const
{
    return controls != nullptr ? controls->selectedBand : -1;
}

// Any parameter from any source (host automation, presets, the knobs) shows
// within one tick, and an unchanged picture is never drawn again.
void EqGraph::timerCallback()
{
    readAll (snapshot);
    bool same = shownValues.size() == static_cast<size_t> (kNumParams);
    for (int i = 0; same && i < kNumParams; ++i)
        same = snapshot[i] == shownValues[static_cast<size_t> (i)]; // a NaN never compares equal
    if (same)
        return;
    shownValues.assign (std::begin (snapshot), std::end (snapshot));
    repaint();
}

juce::Rectangle<float> EqGraph::plotArea() const
{
    const auto b = getLocalBounds().toFloat();
    return { b.getX() + kPlotInset, b.getY() + kPlotInset, juce::jmax (0.0f, b.getWidth() - 2 * kPlotInset),
             juce::jmax (0.0f, b.getHeight() - 2 * kPlotInset) };
}

float EqGraph::freqToX (float f) const
{
    const auto a = plotArea();
    return a.getX() + std::log (f / 20.0f) * a.getWidth() / kLn1000;
}

float EqGraph::xToFreq (float px) const
{
    const auto a = plotArea();
    const float t = a.getWidth() > 0.0f ? juce::jlimit (0.0f, 1.0f, (px - a.getX()) / a.getWidth()) : 0.0f;
    return 20.0f * std::pow (1000.0f, t);
}

float EqGraph::gainToY (float g) const
{
    const auto a = plotArea();
    const float c = a.getHeight() / 2;
    return a.getY() + c - (g / kGainSpan) * c;
}

float EqGraph::yToGain (float py) const
{
    const auto a = plotArea();
    const float c = a.getHeight() / 2;
    return c > 0.0f ? (a.getY() + c - py) / c * kGainSpan : 0.0f;
}

juce::Point<float> EqGraph::bandPosition (int band) const
{
    const EqBand& b = eqBandFor (band);
    // Held inside the plot by a node's radius, so a band at either end of the
    // range is drawn (and grabbed) whole.
    const auto a = plotArea().reduced (juce::jmin (kSelectedNodeRadius, plotArea().getWidth() / 2),
                                       juce::jmin (kSelectedNodeRadius, plotArea().getHeight() / 2));
    return { juce::jlimit (a.getX(), a.getRight(), freqToX (raw (b.freqParam))),
             juce::jlimit (a.getY(), a.getBottom(), gainToY (b.gainParam >= 0 ? raw (b.gainParam) : 0.0f)) };
}

void EqGraph::paint (juce::Graphics& g)
{
    const SkinPalette& p = skinPaletteFor (*this);
    const auto area = plotArea();

    g.setColour (juce::Colour (p.graphBackground));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    paintGrid (g, area);

    g.setColour (juce::Colour (p.line));
    g.drawHorizontalLine (static_cast<int> (area.getY() + area.getHeight() / 2), area.getX(), area.getRight());

    float values[kNumParams];
    readAll (values);
    const bool on = values[kEqOn] > 0.5f;
    paintCurve (g, area, values, on);
    paintNodes (g);

    if (! on)
    {
        g.setColour (juce::Colour (p.textDim));
        g.setFont (skinFontFor (*this, 11.0f, 2));
        g.drawText ("EQ OFF", area, juce::Justification::topRight, true);
    }
}

void EqGraph::paintGrid (juce::Graphics& g, juce::Rectangle<float> a) const
{
    const SkinPalette& p = skinPaletteFor (*this);
    g.setFont (skinFontFor (*this, 9.0f, 0));

    for (int f : { 50, 100, 200, 500, 1000, 2000, 5000, 10000 })
    {
        const int x = static_cast<int> (freqToX (static_cast<float> (f)));
        g.setColour (juce::Colour (p.graphGrid));
        g.drawVerticalLine (x, a.getY(), a.getBottom());
        g.setColour (juce::Colour (kLabelColour));
        g.drawText (frequencyLabel (f), x + 2, static_cast<int> (a.getBottom()) - 11, 30, 10, juce::Justification::left,
                    true);
    }
    for (int gain : { -12, -6, 6, 12 })
    {
        const int y = static_cast<int> (gainToY (static_cast<float> (gain)));
        g.setColour (juce::Colour (p.graphGrid));
        g.drawHorizontalLine (y, a.getX(), a.getRight());
        g.setColour (juce::Colour (kLabelColour));
        g.drawText ((gain > 0 ? "+" : "") + juce::String (gain), static_cast<int> (a.getX()) + 2, y - 5, 24, 10,
                    juce::Justification::left, true);
    }
}

void EqGraph::paintCurve (juce::Graphics& g, juce::Rectangle<float> a, const float (&values)[kNumParams], bool on) const
{
    const SkinPalette& p = skinPaletteFor (*this);
    const EqSections sections = designEqSections (values, kDesignRate);

    juce::Path curve;
    for (int j = 0; j < kCurvePoints; ++j)
    {
        const float px = a.getX() + static_cast<float> (j) * a.getWidth() / (kCurvePoints - 1);
        const auto dB = static_cast<float> (eqResponseDb (sections, xToFreq (px), kDesignRate));
        const float py = juce::jlimit (a.getY(), a.getBottom(), gainToY (dB));
        if (j == 0)
            curve.startNewSubPath (px, py);
        else
            curve.lineTo (px, py);
    }

    juce::Path fill (curve);
    const float middle = a.getY() + a.getHeight() / 2;
    fill.lineTo (a.getRight(), middle);
    fill.lineTo (a.getX(), middle);
    fill.closeSubPath();
    g.setColour ((on ? juce::Colour (kFillColourOn) : juce::Colour (p.textDim)).withAlpha (kFillAlpha));
    g.fillPath (fill);

    g.setColour (juce::Colour (on ? p.value : p.textDim));
    g.strokePath (curve, juce::PathStrokeType (2.0f));
}

void EqGraph::paintNodes (juce::Graphics& g) const
{
    const juce::Colour background (skinPaletteFor (*this).graphBackground);
    g.setFont (skinFontFor (*this, 9.5f, 2));
    for (int k = 0; k < kNumEqBands; ++k)
    {
        const EqBand& band = eqBands[k];
        const bool active =
            band.gainParam >= 0 ? std::abs (raw (band.gainParam)) > 0.01f : raw (band.slopeParam) > 0.5f;
        const bool selected = k == selectedBand();
        const float r = selected ? kSelectedNodeRadius : kNodeRadius;
        const auto centre = bandPosition (k);
        const juce::Rectangle<float> square (centre.x - r, centre.y - r, 2 * r, 2 * r);

        // Opaque, so the curve never runs through a letter; a band at rest is its colour dimmed.
        const juce::Colour colour (band.colour);
        g.setColour (active ? colour : background.interpolatedWith (colour, 0.35f));
        g.fillEllipse (square);
        g.setColour (selected ? juce::Colours::white : juce::Colours::black);
        g.drawEllipse (square, selected ? 1.6f : 1.0f);
        g.setColour (active ? juce::Colours::black : juce::Colours::white.withAlpha (0.9f));
        g.drawText (band.label, square.expanded (2.0f, 0.0f), juce::Justification::centred, false);
    }
}
} // namespace kavorex
