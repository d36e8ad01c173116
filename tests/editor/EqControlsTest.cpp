// The equalizer panel: its parts, band selection and layout.

#include "EditorTestSupport.h"

#include "controls/EqBands.h"
#include "controls/EqControls.h"
#include "controls/Knob.h"

namespace kavorex
{
namespace
{
std::vector<juce::String> visibleControlIds (const EqControls& panel)
{
    std::vector<juce::String> ids;
    for (auto* c : panel.ownedControls)
        if (c->isVisible())
            ids.push_back (c->getComponentID().isNotEmpty() ? c->getComponentID() : juce::String ("choice"));
    return ids;
}
} // namespace

TEST (EqControls, StartsWithBand2SelectedAndItsThreeKnobs)
{
    KavorexProcessor processor;
    EqControls panel (processor.parameters());
    EXPECT_EQ (3, panel.selectedBand);
    EXPECT_EQ (juce::String ("EQ ON"), panel.eqOnButton.getButtonText());
    EXPECT_TRUE (panel.eqOnButton.getClickingTogglesState());
    EXPECT_EQ (juce::String ("Post Reverb"), panel.positionBox.getItemText (1));
    EXPECT_EQ (2, panel.positionBox.getItemId (1));
    ASSERT_EQ (8, panel.bandButtons.size());
    for (int k = 0; k < 8; ++k)
    {
        EXPECT_EQ (juce::String (eqBands[k].label), panel.bandButtons[k]->getButtonText());
        EXPECT_EQ (k == 3, panel.bandButtons[k]->getToggleState());
        EXPECT_EQ (juce::Colour (eqBands[k].colour),
                   panel.bandButtons[k]->findColour (juce::TextButton::buttonOnColourId));
    }
    EXPECT_EQ ((std::vector<juce::String> { "eqB2Freq", "eqB2Gain", "eqB2Q" }), visibleControlIds (panel));
    EXPECT_EQ (20, panel.ownedControls.size()); // 8 frequencies, 6 gains, 4 Qs and 2 slopes
}

TEST (EqControls, BandButtonsSelectTheirBand)
{
    KavorexProcessor processor;
    SkinnedView host (Skin::Retro);
    EqControls panel (processor.parameters());
    host.place (panel, { 0, 0, 300, 190 });
    int selections = 0;
    panel.onBandSelected = [&] { ++selections; };

    struct Case
    {
        int band;
        std::vector<juce::String> ids;
    };
    const Case cases[] = { { 0, { "eqLcFreq", "choice" } },
                           { 1, { "eqLowFreq", "eqLowGain" } },
                           { 6, { "eqHighFreq", "eqHighGain" } },
                           { 7, { "eqHcFreq", "choice" } },
                           { 5, { "eqB4Freq", "eqB4Gain", "eqB4Q" } } };
    for (const auto& c : cases)
    {
        juce::Component& button = *panel.bandButtons[c.band];
        const auto centre = button.getLocalBounds().getCentre().toFloat();
        button.mouseDown (mouseAt (button, centre, kLeftButton, centre));
        button.mouseUp (mouseAt (button, centre, {}, centre));
        EXPECT_EQ (c.band, panel.selectedBand);
        EXPECT_EQ (c.ids, visibleControlIds (panel)) << c.band;
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ (k == c.band, panel.bandButtons[k]->getToggleState()) << c.band;
    }
    EXPECT_EQ (5, selections);
    panel.selectBand (42);
    EXPECT_EQ (7, panel.selectedBand);
}

TEST (EqControls, LaysOutTheTopRowBandRowAndTheSelectedControls)
{
    struct Case
    {
        int w, h, band;
        juce::Rectangle<int> eqOn, position, button1, button3, button7;
        std::vector<juce::Rectangle<int>> controls;
    };
    const Case cases[] = {
        // 300 / 8 = 37.5: the ties go to the even neighbour (38, 112, 262).
        { 300,
          190,
          3,
          { 1, 0, 62, 22 },
          { 69, 0, 230, 22 },
          { 39, 26, 36, 20 },
          { 113, 26, 36, 20 },
          { 263, 26, 36, 20 },
          { { 0, 48, 100, 142 }, { 100, 48, 100, 142 }, { 200, 48, 100, 142 } } },
        { 300,
          190,
          0,
          { 1, 0, 62, 22 },
          { 69, 0, 230, 22 },
          { 39, 26, 36, 20 },
          { 113, 26, 36, 20 },
          { 263, 26, 36, 20 },
          { { 50, 48, 100, 142 }, { 150, 48, 100, 142 } } },
        { 320,
          100,
          2,
          { 1, 0, 62, 22 },
          { 69, 0, 250, 22 },
          { 41, 26, 38, 20 },
          { 121, 26, 38, 20 },
          { 281, 26, 38, 20 },
          { { 1, 48, 106, 52 }, { 107, 48, 106, 52 }, { 213, 48, 106, 52 } } },
        { 40,
          30,
          1,
          { 1, 0, 38, 22 },
          { 41, 0, 0, 22 },
          { 6, 26, 3, 20 },
          { 16, 26, 3, 20 },
          { 36, 26, 3, 20 },
          { { 7, 30, 13, 0 }, { 20, 30, 13, 0 } } },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        EqControls panel (processor.parameters());
        panel.setSize (c.w, c.h);
        panel.selectBand (c.band);
        EXPECT_EQ (c.eqOn, panel.eqOnButton.getBounds()) << c.w;
        EXPECT_EQ (c.position, panel.positionBox.getBounds()) << c.w;
        EXPECT_EQ (c.button1, panel.bandButtons[1]->getBounds()) << c.w;
        EXPECT_EQ (c.button3, panel.bandButtons[3]->getBounds()) << c.w;
        EXPECT_EQ (c.button7, panel.bandButtons[7]->getBounds()) << c.w;
        const auto& controls = panel.bandControls[static_cast<size_t> (c.band)];
        ASSERT_EQ (c.controls.size(), controls.size());
        for (size_t i = 0; i < controls.size(); ++i)
            EXPECT_EQ (c.controls[i], controls[i]->getBounds()) << c.w << " control " << i;
    }
}

TEST (EqControls, SwitchAndPositionAreBoundToTheirParameters)
{
    KavorexProcessor processor;
    EqControls panel (processor.parameters());
    setPlain (processor, kEqPos, 1.0f);
    EXPECT_EQ (2, panel.positionBox.getSelectedId());
    setPlain (processor, kEqOn, 0.0f);
    EXPECT_FALSE (panel.eqOnButton.getToggleState());

    HostRecorder recorder (processor);
    panel.eqOnButton.triggerClick();
    deliverPostedMessages();
    EXPECT_FLOAT_EQ (1.0f, plain (processor, kEqOn));
    EXPECT_EQ ("begin 52|change 52|end 52", recorder.summary());
}
} // namespace kavorex
