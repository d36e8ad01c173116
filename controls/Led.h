#pragma once

#include "ParameterMenu.h"

#include "../params/ParamTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kavorex
{
// An on/off switch for a Bool parameter; the skin draws the lamp or switch and its caption.
class Led : public juce::Component
{
public:
    Led (juce::AudioProcessorValueTreeState& state, ParamIndex paramIndex);

    void resized() override;

    // Declared so that the attachment goes before the button it drives.
    WithParameterMenu<juce::ToggleButton> button;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> attachment;
};
} // namespace kavorex
