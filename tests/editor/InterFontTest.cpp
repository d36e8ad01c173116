// The Modern skin draws its text in Inter, from the fonts compiled into the program.

#include "EditorTestSupport.h"

#include "controls/Knob.h"
#include "skin/SkinLook.h"

namespace kavorex
{
namespace
{
juce::Image glyphRun (const juce::Font& font, const juce::String& text = "Kavorex 0123 HIT")
{
    juce::Image image (juce::Image::ARGB, 240, 32, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    g.setFont (font);
    g.drawText (text, 0, 0, 240, 32, juce::Justification::centredLeft, false);
    return image;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool hasInk (const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

// The same style read from the fonts-inter package installed on this machine.
juce::Font installedInter (const char* style, float height)
{
    juce::MemoryBlock data;
    juce::File (juce::String (KAVOREX_INTER_DIR) + "/Inter-" + style + ".otf").loadFileAsData (data);
    return juce::Font (juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize())).withHeight (height);
}
} // namespace

TEST (InterFont, EachSkinWeightRendersLikeTheMatchingInterFileAndUnlikeTheDefaultFont)
{
    SkinnedView host (Skin::Modern);
    juce::Component control;
    host.place (control, { 0, 0, 10, 10 });

    const char* styles[] = { "Regular", "Medium", "SemiBold" };
    for (int weight = 0; weight < 3; ++weight)
    {
        const auto skin = glyphRun (skinFontFor (control, 18.0f, weight));
        ASSERT_TRUE (hasInk (skin));
        EXPECT_TRUE (sameImage (skin, glyphRun (installedInter (styles[weight], 18.0f)))) << styles[weight];
        EXPECT_FALSE (sameImage (skin, glyphRun (juce::Font (18.0f, weight == 0 ? 0 : juce::Font::bold))));
    }
    EXPECT_FALSE (sameImage (glyphRun (skinFontFor (control, 18.0f, 0)), glyphRun (skinFontFor (control, 18.0f, 2))));
}

TEST (InterFont, BoldFontsOfTheLookAndFeelMapToSemiBold)
{
    LookAndFeelModern look;
    const auto bold = look.getTypefaceForFont (juce::Font (14.0f, juce::Font::bold));
    const auto regular = look.getTypefaceForFont (juce::Font (14.0f));
    EXPECT_EQ (bold.get(), look.skinFont (14.0f, 2).getTypefacePtr().get());
    EXPECT_EQ (regular.get(), look.skinFont (14.0f, 0).getTypefacePtr().get());
    EXPECT_EQ (juce::String ("Inter"), regular->getName());
}

TEST (InterFont, AModernKnobCaptionIsDrawnInInterSemiBold)
{
    KavorexProcessor processor;
    SkinnedView host (Skin::Modern);
    Knob knob (processor.parameters(), kTonePitch, juce::Colour (0xff35d0ba));
    host.place (knob, { 0, 0, 62, 80 });

    const auto image = render (knob);
    juce::Image expected (juce::Image::ARGB, 62, 14, true);
    {
        juce::Graphics g (expected);
        g.setColour (juce::Colour (kModernPalette.textDim));
        g.setFont (installedInter ("SemiBold", 10.5f));
        g.drawText ("PITCH", 0, 0, 62, 14, juce::Justification::centred, false);
    }
    EXPECT_TRUE (hasInk (expected));
    EXPECT_TRUE (sameImage (image.getClippedImage ({ 0, 0, 62, 14 }), expected));
}

TEST (InterFont, MenusDialogsAndBoxesOfTheModernSkinUseInter)
{
    LookAndFeelModern look;
    juce::ComboBox box;
    struct Case
    {
        juce::Font font;
        float height;
        int weight;
        const char* what;
    };
    const Case cases[] = {
        { look.getPopupMenuFont(), 13.5f, 0, "menu" },
        { look.getAlertWindowTitleFont(), 16.0f, 2, "dialog title" },
        { look.getAlertWindowMessageFont(), 13.5f, 0, "dialog message" },
        { look.getAlertWindowFont(), 13.0f, 0, "dialog" },
        { look.getComboBoxFont (box), 12.5f, 1, "drop-down box" },
    };
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (c.height, c.font.getHeight()) << c.what;
        EXPECT_EQ (look.skinFont (c.height, c.weight).getTypefacePtr().get(), c.font.getTypefacePtr().get()) << c.what;
    }
}
} // namespace kavorex
