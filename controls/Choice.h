#pragma once

#include "ParameterMenu.h"

#include "../params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kavorex
{
// A caption above a drop-down list of one parameter's choices.
class Choice : public juce::Component
{
public:
    Choice (juce::AudioProcessorValueTreeState& state, ParamIndex paramIndex);

    // Binds the list to another parameter of the same row (a kit pad's copy of it, by host id).
    void bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    void paint (juce::Graphics&) override;
    void resized() override;

    // Declared so that the attachment goes before the box it drives.
    WithParameterMenu<juce::ComboBox> combo;
    juce::String name;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> attachment;
};
} // namespace kavorex
