#include "FilterResponse.h"

#include <cmath>
#include <complex>

namespace kavorex
{
namespace
{
constexpr double kLowest = 30.0, kHighest = 20000.0;
constexpr double kTop = 18.0, kBottom = -36.0;
} // namespace

FilterShape filterShapeFor (int type) noexcept
{
    switch (type)
    {
        case 0: return FilterShape::lowPass24;
        case 1: return FilterShape::lowPass12;
        case 2: return FilterShape::bandPass;
        default: return type < 0 ? FilterShape::lowPass24 : FilterShape::highPass;
    }
}

double filterResponseDb (FilterShape shape, double fc, double r, double f) noexcept
{
    using C = std::complex<double>;
    const double m = 2.0 - 1.96 * r; // the damping of the engine's filter
    const double w = f / fc;
    const C stage (1.0 - w * w, m * w);
    C h;
    switch (shape)
    {
        // The first stage carries a quarter of the resonance.
        case FilterShape::lowPass24: h = 1.0 / (C (1.0 - w * w, (2.0 - 0.49 * r) * w) * stage); break;
        case FilterShape::lowPass12: h = 1.0 / stage; break;
        case FilterShape::bandPass: h = C (0.0, m * w) / stage; break;
        case FilterShape::highPass: h = -w * w / stage; break;
    }
    return 20.0 * std::log10 (std::max (std::abs (h), 1.0e-6));
}

float filterPlotX (juce::Rectangle<float> plot, double f) noexcept
{
    return plot.getX() + static_cast<float> (std::log (f / kLowest) / std::log (kHighest / kLowest)) * plot.getWidth();
}

float filterPlotY (juce::Rectangle<float> plot, double dB) noexcept
{
    return plot.getY()
           + static_cast<float> ((kTop - std::min (kTop, std::max (kBottom, dB))) / (kTop - kBottom))
                 * plot.getHeight();
}

float filterFillAlpha (float level) noexcept
{
    return 0.25f * level + 0.1f;
}

float filterStrokeAlpha (float level) noexcept
{
    return std::min (1.0f, std::max (0.25f, level + 0.45f));
}

void drawFilterResponse (juce::Graphics& g, juce::Rectangle<float> plot, int type, double fc, double r,
                         FilterStyle style)
{
    const FilterShape shape = filterShapeFor (type);
    const int count = static_cast<int> (plot.getWidth());
    juce::Path curve;
    for (int j = 0; j <= count; ++j)
    {
        const double f = kLowest * std::pow (kHighest / kLowest, count > 0 ? static_cast<double> (j) / count : 0.0);
        const juce::Point<float> point (plot.getX() + static_cast<float> (j),
                                        filterPlotY (plot, filterResponseDb (shape, fc, r, f)));
        if (j == 0)
            curve.startNewSubPath (point);
        else
            curve.lineTo (point);
    }

    const juce::Colour colour (style.colour);
    if (style.filled)
    {
        juce::Path area (curve);
        area.lineTo (plot.getRight(), plot.getBottom());
        area.lineTo (plot.getX(), plot.getBottom());
        area.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour.withAlpha (filterFillAlpha (style.level)), plot.getX(),
                                                 plot.getY(), colour.withAlpha (0.02f), plot.getX(), plot.getBottom(),
                                                 false));
        g.fillPath (area);
    }
    g.setColour (colour.withAlpha (filterStrokeAlpha (style.level)));
    g.strokePath (curve,
                  juce::PathStrokeType (style.strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::butt));

    g.setColour (colour);
    const juce::Point<float> marker (filterPlotX (plot, std::min (kHighest, std::max (kLowest, fc))),
                                     filterPlotY (plot, 0.0));
    g.fillEllipse (juce::Rectangle<float> (8, 8).withCentre (marker));
}
} // namespace kavorex
