#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace kavorex
{
// The equalizer panel beside the graph: the on switch, the position before or
// after the reverb, one button per band and the controls of the selected band.
class EqControls : public juce::Component
{
public:
    explicit EqControls (juce::AudioProcessorValueTreeState& state);

    // Shows the band's controls and lights its button; the index is clamped to 0..7.
    void selectBand (int band);

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int kInitialBand = 3;

    std::function<void()> onBandSelected;
    juce::AudioProcessorValueTreeState& state;
    juce::TextButton eqOnButton { "EQ ON" };
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> eqOnAttachment;
    juce::ComboBox positionBox;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> positionAttachment;
    juce::OwnedArray<juce::TextButton> bandButtons;
    std::array<std::vector<juce::Component*>, 8> bandControls;
    juce::OwnedArray<juce::Component> ownedControls;
    int selectedBand = kInitialBand;

private:
    void addBand (int band);
};
} // namespace kavorex
