#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// A small vertical gain-reduction meter: the caption, twelve segments of 1.5 dB
// filling from the top, and the value as a number. It keeps only the value it
// shows; the main view's timer feeds it through poll().
class GrMeter : public juce::Component
{
public:
    GrMeter (juce::String label, std::function<float()> valueSource);

    // Reads the source and repaints only when the value moved by more than
    // 0.05 dB, so a steady meter costs nothing. Returns whether it repainted.
    bool poll();

    void paint (juce::Graphics&) override;

    static constexpr int kSegments = 12;
    static constexpr float kDbPerSegment = 1.5f;

    // Whether segment i (0 at the top) is lit at this value.
    static bool segmentLit (int i, float value) noexcept;

    // The number under the bar: one decimal.
    static juce::String readoutText (float value);

    juce::String label;
    std::function<float()> valueSource;
    float value = 0.0f;
};
} // namespace kavorex
