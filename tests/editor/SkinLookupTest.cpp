// How components reach their skin, and the fonts each skin hands out.

#include "EditorTestSupport.h"

#include "skin/SkinLook.h"

#include <cstring>

namespace kavorex
{
TEST (SkinLookup, WithoutASkinComponentsGetTransparentColoursAndDefaultFonts)
{
    juce::Component plain;
    const SkinPalette& palette = skinPaletteFor (plain);
    const SkinPalette zero {};
    EXPECT_EQ (0, std::memcmp (&palette, &zero, sizeof zero));

    EXPECT_FALSE (skinFontFor (plain, 12.0f, 0).isBold());
    EXPECT_TRUE (skinFontFor (plain, 12.0f, 1).isBold());
    EXPECT_TRUE (skinFontFor (plain, 12.0f, 2).isBold());
    EXPECT_FLOAT_EQ (12.0f, skinFontFor (plain, 12.0f, 2).getHeight());
    EXPECT_EQ (juce::Font().getTypefaceName(), skinFontFor (plain, 12.0f, 0).getTypefaceName());
}

TEST (SkinLookup, ControlsInsideASkinnedViewGetItsPalette)
{
    for (const Skin skin : { Skin::Retro, Skin::Modern })
    {
        SkinnedView host (skin);
        juce::Component control;
        host.place (control, { 0, 0, 10, 10 });
        const SkinPalette& expected = skin == Skin::Modern ? kModernPalette : kRetroPalette;
        EXPECT_EQ (0, std::memcmp (&skinPaletteFor (control), &expected, sizeof expected));
        EXPECT_EQ (skin == Skin::Modern ? 1u : 0u, skinPaletteFor (control).modern);
        // The look's own palette, by reference: a copy would die with the call.
        const auto* look = dynamic_cast<const SkinLook*> (host.look.get());
        ASSERT_NE (look, nullptr);
        EXPECT_EQ (&skinPaletteFor (control), &look->palette());
    }
}

TEST (SkinFonts, TextButtonFontFollowsTheButtonHeightUpTo13)
{
    struct Case
    {
        Skin skin;
        int buttonHeight;
        float fontHeight;
    };
    const Case cases[] = {
        { Skin::Retro, 20, 11.0f },  { Skin::Retro, 24, 13.0f },  { Skin::Retro, 26, 13.0f },
        { Skin::Retro, 40, 13.0f },  { Skin::Modern, 20, 10.0f }, { Skin::Modern, 24, 12.0f },
        { Skin::Modern, 26, 13.0f }, { Skin::Modern, 40, 13.0f },
    };
    for (const auto& c : cases)
    {
        auto look = makeLook (c.skin);
        juce::TextButton button ("SAVE");
        const auto font = look->getTextButtonFont (button, c.buttonHeight);
        EXPECT_FLOAT_EQ (c.fontHeight, font.getHeight()) << "height " << c.buttonHeight;
    }
}

TEST (SkinFonts, RetroTypeIsTheDefaultSansSerifWithExtraKerning)
{
    LookAndFeel80s look;
    juce::ComboBox box;
    const auto font = look.getComboBoxFont (box);
    EXPECT_EQ (juce::Font().getTypefaceName(), font.getTypefaceName());
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (12.0f, font.getHeight());
    EXPECT_FLOAT_EQ (0.04f, font.getExtraKerningFactor());
    EXPECT_FLOAT_EQ (0.04f, look.skinFont (10.0f, 2).getExtraKerningFactor());
}

TEST (SkinColours, ColoursGivenWithAnAlphaAndThoseLeftAtTheDefault)
{
    LookAndFeelModern modern;
    EXPECT_EQ (0x2e35d0bau, modern.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB()); // 0.18
    EXPECT_EQ (0x5935d0bau, modern.findColour (juce::TextEditor::highlightColourId).getARGB());            // 0.35

    LookAndFeel80s retro;
    juce::LookAndFeel_V4 base;
    for (const int id :
         std::initializer_list<int> { juce::TextEditor::highlightColourId, juce::TooltipWindow::backgroundColourId,
                                      juce::TooltipWindow::textColourId, juce::ScrollBar::thumbColourId })
        EXPECT_EQ (base.findColour (id).getARGB(), retro.findColour (id).getARGB()) << std::hex << id;
}
} // namespace kavorex
