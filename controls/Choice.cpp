#include "Choice.h"

#include "../params/ParamTable.h"
#include "../skin/SkinLook.h"

namespace kavorex
{
namespace
{
constexpr int kCaptionHeight = 14;
constexpr int kBoxHeight = 24;
} // namespace

Choice::Choice (juce::AudioProcessorValueTreeState& state, ParamIndex paramIndex) : name (kParamSpecs[paramIndex].name)
{
    const ParamSpec& spec = kParamSpecs[paramIndex];
    combo.addItemList (juce::StringArray::fromTokens (spec.choices, "|", ""), 1);
    addAndMakeVisible (combo);
    bindTo (state, spec.id);
}

void Choice::bindTo (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    attachment.reset();
    combo.parameterId = parameterId;
    if (state.getParameter (parameterId) != nullptr)
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, parameterId, combo);
}

void Choice::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (skinPaletteFor (*this).textDim));
    g.setFont (skinFontFor (*this, 10.5f, 2));
    g.drawText (name.toUpperCase(), 0, 0, getWidth(), juce::jmin (getHeight(), kCaptionHeight),
                juce::Justification::centred, false);
}

// The box sits a little above the middle of the space under the caption.
void Choice::resized()
{
    const int h = juce::jmax (0, getHeight());
    const int top = juce::jmin (h, kCaptionHeight);
    const int rest = h - top;
    combo.setBounds (3, top + (rest - kBoxHeight) / 2 - 6, juce::jmax (0, getWidth() - 6), kBoxHeight);
}
} // namespace kavorex
