#pragma once

#include "VizBase.h"

namespace kavorex
{
// "ENVELOPES": the envelopes of the current sound over time, with a playhead
// that runs across after each hit and brightens what has been played.
class EnvelopeView : public VizBase
{
public:
    using VizBase::VizBase;

    void paint (juce::Graphics&) override;

    // The plot inside the frame: the content less the strip for the time labels.
    juce::Rectangle<float> plotArea() const;

    static constexpr int kMinPoints = 64;

protected:
    void addMotion (std::vector<float>& key, double time) const override;
};
} // namespace kavorex
