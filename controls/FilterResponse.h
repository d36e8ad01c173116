#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
// The magnitude responses of the voice's filters as the filter view draws
// them: the engine's state-variable filter in analogue form.
enum class FilterShape
{
    lowPass24,
    lowPass12,
    bandPass,
    highPass
};

// The shape of a filter type number: 0 LP24, 1 LP12 (and the voice filter's
// LP), 2 BP, 3 and above HP.
FilterShape filterShapeFor (int type) noexcept;

// |H| in dB (never below -120) at frequency f for cutoff fc and resonance r (0..1).
double filterResponseDb (FilterShape shape, double fc, double r, double f) noexcept;

struct FilterStyle
{
    juce::uint32 colour;
    bool filled;
    float level; // 0 for none
    float strokeWidth;
};

// The filter plot's axes: 30 Hz..20 kHz, +18 dB at the top to -36 dB at the bottom.
float filterPlotX (juce::Rectangle<float> plot, double f) noexcept;
float filterPlotY (juce::Rectangle<float> plot, double dB) noexcept;

// One response curve over the plot, one point per pixel, with its cutoff
// marker on the 0 dB line.
void drawFilterResponse (juce::Graphics&, juce::Rectangle<float> plot, int type, double fc, double r,
                         FilterStyle style);

// Alphas of a curve at a level: what the view's repaint decision compares.
float filterFillAlpha (float level) noexcept;
float filterStrokeAlpha (float level) noexcept;
} // namespace kavorex
