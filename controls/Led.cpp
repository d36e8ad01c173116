#include "Led.h"

#include "../params/ParamTable.h"

namespace kavorex
{
namespace
{
constexpr int kSwitchHeight = 40;
} // namespace

Led::Led (juce::AudioProcessorValueTreeState& state, ParamIndex paramIndex)
{
    const ParamSpec& spec = kParamSpecs[paramIndex];
    button.setButtonText (juce::String (spec.name).toUpperCase());
    addAndMakeVisible (button);
    button.parameterId = spec.id;
    if (state.getParameter (spec.id) != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, spec.id, button);
}

void Led::resized()
{
    button.setBounds (0, (getHeight() - kSwitchHeight) / 2, getWidth(), kSwitchHeight);
}
} // namespace kavorex
