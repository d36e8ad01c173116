#pragma once

#include "../params/ParamTable.h"
#include "FineSlider.h"
#include "ParameterMenu.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kavorex
{
// A rotary control bound to one parameter: its name above, the dial, and a
// value box below that takes typed values on double-click. The component id is
// the parameter id.
class Knob : public juce::Component, public juce::Label::Listener
{
public:
    Knob (juce::AudioProcessorValueTreeState& state, ParamIndex paramIndex, juce::Colour colour);
    ~Knob() override;

    // Binds the knob to another parameter of the same row (a kit pad's copy of
    // it, by host id) without rebuilding it: the dial and value box follow the
    // new parameter, and drags and typed values edit it.
    void bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    // The fine step for a value of this knob's parameter, chosen by its unit.
    double fineStepFor (double value) const;

    // Refreshes the value box's text, colours and font from the slider and the skin.
    void updateValueLabel();

    // The plain value a typed text means (units such as "2.5k" or "500 ms"
    // understood), or NaN when it means none.
    double parseTypedValue (const juce::String& text) const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void labelTextChanged (juce::Label*) override;
    void editorShown (juce::Label*, juce::TextEditor&) override;

    // Declared so that the attachment goes first and the slider last.
    WithParameterMenu<FineSlider> slider;
    juce::String name;
    int paramIndex;
    juce::RangedAudioParameter* parameter = nullptr;
    juce::Label valueLabel;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;

private:
    juce::Rectangle<int> valueWell() const;
};
} // namespace kavorex
