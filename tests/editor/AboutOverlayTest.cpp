// The about overlay: shown by ABOUT, hidden by any click outside its two
// children, a donation text that can be copied but not changed.
#include "MainViewTestSupport.h"

namespace kavorex
{
namespace
{
void click (juce::Component& target, juce::Point<float> at)
{
    target.mouseDown (mouseAt (target, at, kLeftButton, at));
    target.mouseUp (mouseAt (target, at, juce::ModifierKeys(), at));
}
} // namespace

class AboutOverlayTest : public testing::TestWithParam<Skin>
{};

TEST_P (AboutOverlayTest, AboutShowsItAndAnyClickOutsideTheChildrenHidesIt)
{
    ViewFixture f (GetParam());
    auto& overlay = f.view.aboutOverlay;
    EXPECT_EQ (overlay.card, juce::Rectangle<int> (320, 180, 600, 440));
    EXPECT_EQ (overlay.donationText.getBounds(), juce::Rectangle<int> (350, 470, 540, 74));
    EXPECT_EQ (overlay.link.getBounds(), juce::Rectangle<int> (530, 564, 180, 22));

    const juce::Point<float> places[] = {
        { 20.0f, 20.0f }, { 400.0f, 200.0f }, { 620.0f, 600.0f }, { 1200.0f, 790.0f }
    };
    for (auto at : places)
    {
        f.view.presetBar.aboutButton.triggerClick();
        deliverPostedMessages();
        ASSERT_TRUE (overlay.isVisible());
        // It lies over everything else (the tooltip window stays above all).
        for (auto* child : f.view.getChildren())
        {
            if (child != &overlay && child != &f.view.tooltipWindow)
            {
                EXPECT_LT (f.view.getIndexOfChildComponent (child), f.view.getIndexOfChildComponent (&overlay));
            }
        }
        EXPECT_EQ (f.view.getComponentAt (at.roundToInt()), &overlay) << at.toString();
        click (overlay, at);
        EXPECT_FALSE (overlay.isVisible()) << at.toString();
    }

    // A click into the text only places the caret or selection.
    f.view.presetBar.aboutButton.triggerClick();
    deliverPostedMessages();
    const juce::Point<float> inText (20.0f, 20.0f);
    click (overlay.donationText, inText);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_EQ (f.view.getComponentAt (juce::Point<int> (600, 500)), &overlay.donationText);
}

TEST_P (AboutOverlayTest, TheDonationTextCanBeSelectedButNotChanged)
{
    ViewFixture f (GetParam());
    auto& text = f.view.aboutOverlay.donationText;
    const auto original = text.getText();
    EXPECT_TRUE (original.contains ("https://lumbrane.example"));

    text.selectAll();
    EXPECT_EQ (text.getHighlightedText(), original);
    text.keyPressed (juce::KeyPress ('x'));
    juce::SystemClipboard::copyTextToClipboard ("pasted");
    text.keyPressed (juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0));
    text.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
    EXPECT_EQ (text.getText(), original);
    EXPECT_TRUE (text.isReadOnly());
    EXPECT_FALSE (text.isCaretVisible());
}

TEST_P (AboutOverlayTest, TheFieldTakesTheSkinsColours)
{
    ViewFixture f (GetParam());
    auto& text = f.view.aboutOverlay.donationText;
    const bool modern = GetParam() == Skin::Modern;
    EXPECT_EQ (text.findColour (juce::TextEditor::backgroundColourId).getARGB(), modern ? 0xff111317u : 0xff0a0a0du);
    EXPECT_EQ (text.findColour (juce::TextEditor::textColourId).getARGB(), modern ? kModernPalette.text : 0xffffb43au);
    EXPECT_EQ (f.view.aboutOverlay.link.findColour (juce::HyperlinkButton::textColourId).getARGB(),
               modern ? kModernPalette.accent : 0xff35d6e6u);
}

TEST_P (AboutOverlayTest, TheCardIsDrawnInTheSkinsStyle)
{
    ViewFixture f (GetParam());
    f.view.aboutOverlay.setVisible (true);
    const auto image = render (f.view);
    const auto card = f.view.aboutOverlay.card;
    const bool modern = GetParam() == Skin::Modern;
    // The dimmed view outside the card, the card's body, and the rule or the first bar under the title.
    EXPECT_TRUE (nearColour (pixel (image, 5, 400), 0xff030305u, 6)) << std::hex << pixel (image, 5, 400);
    EXPECT_EQ (pixel (image, card.getX() + 10, card.getY() + 240), modern ? 0xff1a1d22u : 0xff121216u);
    if (modern)
        EXPECT_EQ (pixel (image, card.getCentreX(), card.getY() + 96), kModernPalette.accent);
    else
        EXPECT_EQ (pixel (image, card.getCentreX(), card.getY() + 93), 0xffe0242eu);
}

INSTANTIATE_TEST_SUITE_P (BothSkins, AboutOverlayTest, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST (AboutOverlayTexts, HonestAndForTheFormatsThatShip)
{
    EXPECT_STREQ (AboutOverlay::kVersionLine, "Version 1.0  |  VST3 / LV2 / Standalone  |  Integer DSP engine");
    const juce::String donation (AboutOverlay::kDonationText);
    // Ways to give are only on the maker's site: no account, card or wallet numbers here.
    EXPECT_FALSE (donation.containsAnyOf ("0123456789"));
    EXPECT_TRUE (donation.contains ("lumbrane.example"));
    AboutOverlay overlay;
    EXPECT_EQ (overlay.link.getURL().toString (false), "https://lumbrane.example");
    EXPECT_EQ (overlay.link.getButtonText(), "lumbrane.example");
}
} // namespace kavorex
