// The library widgets as each skin draws them: drop-down boxes, switches,
// dialogs and menus, checked at chosen pixels of rendered images.

#include "EditorTestSupport.h"

#include "controls/Choice.h"
#include "controls/Led.h"

namespace kavorex
{
namespace
{
struct ColourAt
{
    Skin skin;
    juce::Point<int> at;
    juce::uint32 colour;
    const char* what;
};

void expectColours (const juce::Image& image, Skin skin, std::initializer_list<ColourAt> cases)
{
    for (const auto& c : cases)
    {
        if (c.skin == skin)
        {
            EXPECT_EQ (c.colour, pixel (image, c.at.x, c.at.y))
                << std::hex << c.what << " at " << std::dec << c.at.x << "," << c.at.y;
        }
    }
}
} // namespace

class SkinDrawing : public testing::TestWithParam<Skin>
{
protected:
    KavorexProcessor processor;
    SkinnedView host { GetParam() };
};

INSTANTIATE_TEST_SUITE_P (BothSkins, SkinDrawing, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST_P (SkinDrawing, ComboBoxFillOutlineAndArrow)
{
    Choice choice (processor.parameters(), kToneWave);
    host.place (choice, { 0, 0, 92, 80 });
    ASSERT_EQ (juce::Rectangle<int> (3, 29, 86, 24), choice.combo.getBounds());

    const auto image = render (choice.combo);
    expectColours (image, GetParam(),
                   {
                       { Skin::Retro, { 60, 4 }, 0xff0a0a0c, "fill" },
                       { Skin::Retro, { 40, 0 }, 0xff2f2f38, "outline" },
                       { Skin::Retro, { 75, 12 }, 0xffe0242e, "arrow (filled triangle)" },
                       { Skin::Modern, { 60, 4 }, 0xff15181d, "fill" },
                       { Skin::Modern, { 40, 0 }, 0xff2a2f37, "outline" },
                       { Skin::Modern, { 71, 11 }, 0xff8b929e, "arrow (open chevron)" },
                       { Skin::Modern, { 74, 11 }, 0xff15181d, "inside the chevron" },
                   });
}

TEST_P (SkinDrawing, SwitchLampOrThumbFollowsTheParameter)
{
    Led led (processor.parameters(), kCompOn);
    host.place (led, { 0, 0, 56, 80 });
    ASSERT_EQ (juce::Rectangle<int> (0, 20, 56, 40), led.button.getBounds());
    ASSERT_EQ (juce::String ("COMP"), led.button.getButtonText());

    // Switch centre x = 28, top y = 20.
    setPlain (processor, kCompOn, 1.0f);
    const auto on = render (led);
    EXPECT_TRUE (led.button.getToggleState());
    expectColours (on, GetParam(),
                   {
                       { Skin::Retro, { 28, 29 }, 0xffe0242e, "lit lamp" },
                       { Skin::Modern, { 35, 31 }, 0xff0b1714, "thumb on the right" },
                       { Skin::Modern, { 20, 31 }, 0xff35d0ba, "teal track" },
                   });

    setPlain (processor, kCompOn, 0.0f);
    const auto off = render (led);
    expectColours (off, GetParam(),
                   {
                       { Skin::Retro, { 28, 29 }, 0xff3a1012, "dark lamp" },
                       { Skin::Retro, { 18, 29 }, 0xff000000, "housing beside the lamp" },
                       { Skin::Modern, { 21, 31 }, 0xff8b929e, "thumb on the left" },
                       { Skin::Modern, { 36, 31 }, 0xff2a2f37, "grey track" },
                   });
}

TEST_P (SkinDrawing, DialogTopBarAndFrame)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        GTEST_SKIP() << "dialogs are windows and need an X display: run under xvfb-run";

    juce::AlertWindow alert ("Save Preset", "Name", juce::MessageBoxIconType::NoIcon);
    alert.setLookAndFeel (host.look.get());
    alert.setSize (300, 140);
    const auto image = render (alert);
    const int w = alert.getWidth(), h = alert.getHeight();
    expectColours (image, GetParam(),
                   {
                       { Skin::Retro, { w / 2, 2 }, 0xffe0242e, "red 4-high top bar" },
                       { Skin::Retro, { w / 2, 0 }, 0xff2f2f38, "frame over the bar" },
                       { Skin::Retro, { 0, h / 2 }, 0xff2f2f38, "frame" },
                       { Skin::Retro, { 5, h - 5 }, 0xff16161b, "background" },
                       { Skin::Modern, { w / 2, 0 }, 0xff35d0ba, "teal 2-high top bar" },
                       { Skin::Modern, { w / 2, 1 }, 0xff35d0ba, "teal 2-high top bar" },
                       { Skin::Modern, { w / 2, 2 }, 0xff1b1e24, "background under the bar" },
                       { Skin::Modern, { 0, h / 2 }, 0xff2a2f37, "frame" },
                   });
    alert.setLookAndFeel (nullptr);
}

TEST_P (SkinDrawing, MenuBackgroundAndFrame)
{
    juce::Image image (juce::Image::ARGB, 120, 80, true);
    {
        juce::Graphics g (image);
        host.look->drawPopupMenuBackground (g, 120, 80);
    }
    expectColours (image, GetParam(),
                   {
                       { Skin::Retro, { 0, 40 }, 0xffe0242e, "red frame" },
                       { Skin::Retro, { 119, 79 }, 0xffe0242e, "red frame" },
                       { Skin::Retro, { 60, 40 }, 0xff141418, "background" },
                       { Skin::Modern, { 0, 40 }, 0xff2a2f37, "frame" },
                       { Skin::Modern, { 60, 0 }, 0xff2a2f37, "frame" },
                       { Skin::Modern, { 60, 40 }, 0xff1b1e24, "background" },
                   });
}

TEST_P (SkinDrawing, TextButtonBackgroundByState)
{
    juce::TextButton button ("SAVE");
    host.place (button, { 0, 0, 60, 28 });
    auto inside = [&] { return pixel (render (button), 30, 3); };
    auto frame = [&] { return pixel (render (button), 30, 0); };

    if (GetParam() == Skin::Modern)
    {
        EXPECT_EQ (0xff1d2127u, inside());
        EXPECT_EQ (0xff2a2f37u, frame());
        button.setToggleState (true, juce::dontSendNotification);
        EXPECT_TRUE (nearColour (inside(), 0xe635d0ba, 1)); // teal at alpha 0.9 on a clear image
        EXPECT_EQ (0xff35d0bau, frame());
    }
    else
    {
        // A vertical gradient over the frame (y 0.5 to 27.5); pixel row 3 sits at 3/27 of it.
        auto gradientAtRow3 = [] (juce::Colour top, juce::Colour bottom) {
            return top.interpolatedWith (bottom, 3.0f / 27.0f).getARGB();
        };
        EXPECT_EQ (0xff2f2f38u, frame());
        EXPECT_TRUE (nearColour (inside(), gradientAtRow3 (juce::Colour (0xff2a2a31), juce::Colour (0xff141418)), 2));
        button.setToggleState (true, juce::dontSendNotification);
        const juce::Colour red (0xffe0242e);
        EXPECT_TRUE (nearColour (inside(), gradientAtRow3 (red.brighter (0.2f), red.darker (0.4f)), 2));
    }
}
} // namespace kavorex
