#pragma once

#include "../params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <vector>

namespace kavorex
{
class EqControls;

// The combined response of the eight equalizer bands over a frequency and gain
// grid, one draggable node per band. The curve is designed by the same code as
// the audio path, at a fixed 48 kHz, so the picture is what the equalizer does.
class EqGraph : public juce::Component, public juce::SettableTooltipClient, public juce::Timer
{
public:
    EqGraph (juce::AudioProcessorValueTreeState& state, EqControls* controls);
    ~EqGraph() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // Geometry of the plot: 20 Hz..20 kHz left to right, +20..-20 dB top to bottom.
    juce::Rectangle<float> plotArea() const;
    float freqToX (float f) const;
    float xToFreq (float px) const;
    float gainToY (float g) const;
    float yToGain (float py) const;
    juce::Point<float> bandPosition (int band) const;

    static constexpr double kDesignRate = 48000.0;
    static constexpr int kTimerHz = 25;
    // Nodes large enough for their letters ("LS", "HC") to be read.
    static constexpr float kNodeRadius = 7.5f, kSelectedNodeRadius = 9.0f;

    juce::AudioProcessorValueTreeState& state;
    EqControls* controls;
    float snapshot[kNumParams] {};
    std::vector<float> shownValues;
    int dragBand = -1;

private:
    float raw (int index) const;
    void readAll (float (&values)[kNumParams]) const;
    int selectedBand() const;
    void paintGrid (juce::Graphics&, juce::Rectangle<float> area) const;
    void paintCurve (juce::Graphics&, juce::Rectangle<float> area, const float (&values)[kNumParams], bool on) const;
    void paintNodes (juce::Graphics&) const;

    std::array<std::atomic<float>*, kNumParams> rawValues {};
};
} // namespace kavorex
