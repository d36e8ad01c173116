#include "EqControls.h"

#include "../params/ParamTable.h"
#include "Choice.h"
#include "EqBands.h"
#include "Knob.h"

#include <cmath>

namespace kavorex
{
namespace
{
const char* const kPositionHelp =
    "Pre Reverb: EQ > Comp > Reverb.  Post Reverb: Reverb > EQ > Comp (EQ shapes the tail too)";
} // namespace

EqControls::EqControls (juce::AudioProcessorValueTreeState& s) : state (s)
{
    eqOnButton.setClickingTogglesState (true);
    addAndMakeVisible (eqOnButton);
    if (state.getParameter (kParamSpecs[kEqOn].id) != nullptr)
        eqOnAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
            state, kParamSpecs[kEqOn].id, eqOnButton);

    positionBox.addItemList (juce::StringArray::fromTokens ("Pre Reverb|Post Reverb", "|", ""), 1);
    positionBox.setTooltip (kPositionHelp);
    addAndMakeVisible (positionBox);
    if (state.getParameter (kParamSpecs[kEqPos].id) != nullptr)
        positionAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
            state, kParamSpecs[kEqPos].id, positionBox);

    for (auto& list : bandControls)
        list.clear();
    for (int k = 0; k < kNumEqBands; ++k)
        addBand (k);

    selectBand (kInitialBand);
}

void EqControls::addBand (int k)
{
    const EqBand& band = eqBands[k];
    auto* button = bandButtons.add (std::make_unique<juce::TextButton> (band.label));
    button->setClickingTogglesState (false);
    button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (band.colour));
    button->onClick = [this, k] { selectBand (k); };
    addAndMakeVisible (button);

    auto keep = [this, k] (std::unique_ptr<juce::Component> control) {
        bandControls[static_cast<size_t> (k)].push_back (control.get());
        addChildComponent (ownedControls.add (std::move (control)));
    };
    const juce::Colour colour (band.colour);
    keep (std::make_unique<Knob> (state, band.freqParam, colour));
    if (band.gainParam >= 0)
        keep (std::make_unique<Knob> (state, band.gainParam, colour));
    if (band.qParam >= 0)
        keep (std::make_unique<Knob> (state, band.qParam, colour));
    if (band.slopeParam >= 0)
        keep (std::make_unique<Choice> (state, band.slopeParam));
}

void EqControls::selectBand (int band)
{
    selectedBand = juce::jlimit (0, kNumEqBands - 1, band);
    for (int k = 0; k < kNumEqBands; ++k)
    {
        const bool shown = k == selectedBand;
        bandButtons[k]->setToggleState (shown, juce::dontSendNotification);
        for (auto* control : bandControls[static_cast<size_t> (k)])
            control->setVisible (shown);
    }
    resized();
    repaint();
    if (onBandSelected)
        onBandSelected();
}

void EqControls::paint (juce::Graphics&) {}

void EqControls::resized()
{
    const int w = getWidth(), h = getHeight();

    const int r1 = juce::jmin (h, 22);
    const int m = juce::jmin (w, 64);
    eqOnButton.setBounds (1, 0, juce::jmax (0, m - 2), r1);
    const int gap = juce::jmin (w - m, 4);
    positionBox.setBounds (m + gap + 1, 0, juce::jmax (0, w - m - gap - 2), r1);

    int rest = h - r1;
    const int g1 = juce::jmin (rest, 4);
    const int y2 = r1 + g1;
    rest -= g1;

    // Ties round to even, in single precision, so the eight buttons tile the width the same way everywhere.
    auto roundEven = [] (float v) { return static_cast<int> (std::nearbyint (v)); };
    const int r2 = juce::jmin (rest, 20);
    for (int k = 0; k < kNumEqBands; ++k)
        bandButtons[k]->setBounds (roundEven (static_cast<float> (k) * static_cast<float> (w) / 8.0f) + 1, y2,
                                   roundEven (static_cast<float> (w) / 8.0f) - 2, 20);
    rest -= r2;
    const int y3 = y2 + r2;

    const int g2 = juce::jmin (rest, 2);
    const int y4 = y3 + g2;
    rest -= g2;

    // At most a third of the panel each, centred as a group.
    const auto& controls = bandControls[static_cast<size_t> (selectedBand)];
    const int n = static_cast<int> (controls.size());
    const int cw = juce::jmin (w / juce::jmax (n, 1), w / 3);
    int left = n * cw;
    int x = (w - left) / 2;
    for (auto* control : controls)
    {
        const int width = juce::jmin (cw, left);
        control->setBounds (x, y4, width, rest);
        x += width;
        left -= width;
    }
}
} // namespace kavorex
