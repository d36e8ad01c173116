#pragma once

#include "../params/ParamTable.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace kavorex
{
// The envelopes of the current sound in continuous form, for the envelope
// view: the engine's laws in floating point and seconds. A picture, not a
// model of the integer engine sample for sample.
struct EnvelopeLayer
{
    juce::String name;
    juce::uint32 colour;
    std::vector<float> values; // 0..1, one per sample point
    bool dashed;
};

// Seconds the view spans: long enough for the longest active envelope to
// have mostly decayed, 0.06..4 s.
double envelopeWindow (const float (&params)[kNumParams]);

// The time grid's step: the first of a list of round steps that leaves at most seven lines.
double envelopeGridStep (double window);

// The times of the grid lines inside the window.
std::vector<double> envelopeGridTimes (double window);

// The layers whose switches are on, in drawing order, sampled at points k x window / (points - 1).
std::vector<EnvelopeLayer> buildEnvelopeLayers (const float (&params)[kNumParams], double window, int points);

// "250 ms" below a second, "1.50 s" below two, "2.5 s" from two on.
juce::String formatDuration (double seconds);
} // namespace kavorex
