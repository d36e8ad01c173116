#pragma once

#include "FilterResponse.h"
#include "VizBase.h"

#include <vector>

namespace kavorex
{
// "FILTERS": the noise filter and the voice filter at their current cutoffs,
// with key tracking of the latest note and, for four seconds after a hit, the
// envelope sweep of that hit.
class FilterView : public VizBase
{
public:
    using VizBase::VizBase;

    // One curve of the picture, in drawing order.
    struct Curve
    {
        int type;
        double cutoff, resonance;
        FilterStyle style;
    };

    struct Picture
    {
        std::vector<Curve> curves;
        std::vector<std::pair<juce::String, juce::uint32>> legend; // text, colour
    };

    // What the view draws at this time, from the parameters, the latest note and the held levels.
    Picture describe (double time) const;

    // The plot inside the frame: the content less the strip for the frequency labels.
    juce::Rectangle<float> plotArea() const;

    void paint (juce::Graphics&) override;

    static constexpr double kSweepShownFor = 4.0; // seconds after a hit

protected:
    void addMotion (std::vector<float>& key, double time) const override;
};

// "850 Hz" below 1 kHz, "4.0 kHz" from there on.
juce::String filterFrequencyText (double f);
} // namespace kavorex
