// Hover, press and focus states, driven through a real window's pointer input
// (the only way the library tracks which component is under the pointer).

#include "EditorTestSupport.h"

#include "controls/Choice.h"
#include "controls/Knob.h"

namespace kavorex
{
TEST (PointerStates, ModernArcBrightensUnderThePointerAndTheValueHighlightsWhileDragged)
{
    SKIP_WITHOUT_DISPLAY();

    constexpr juce::uint32 accent = 0xff35d0ba;
    KavorexProcessor processor;
    setPlain (processor, kToneLevel, 80.0f);
    Knob knob (processor.parameters(), kToneLevel, juce::Colour (accent));
    WindowedView window (Skin::Modern, knob, { 0, 0, 62, 80 });
    auto valueColour = [&] { return knob.valueLabel.findColour (juce::Label::textColourId).getARGB(); };

    // On the value arc: the dial is (6, 14, 50, 50), track radius 18.7, 20 % of the travel.
    const juce::Point<float> dial (31.0f, 39.0f);
    const auto params = knob.slider.getRotaryParameters();
    const float angle = params.startAngleRadians + 0.2f * (params.endAngleRadians - params.startAngleRadians);
    const juce::Point<float> onArc (dial.x + 18.7f * std::sin (angle), dial.y - 18.7f * std::cos (angle));
    const juce::Colour track (0xff2a2f37);

    window.pointer ({ 1.0f, 70.0f }); // over the knob, away from the dial
    EXPECT_TRUE (nearColour (pixel (render (knob), onArc),
                             track.overlaidWith (juce::Colour (accent).withAlpha (0.9f)).getARGB(), 2));

    window.pointer (dial);
    ASSERT_TRUE (knob.slider.isMouseOver());
    EXPECT_EQ (accent, pixel (render (knob), onArc)) << "full alpha while hovered";
    EXPECT_EQ (kModernPalette.value, valueColour()) << "hovering alone does not recolour the value";

    window.pointer (dial, juce::ModifierKeys::leftButtonModifier);
    window.pointer (dial + juce::Point<float> (0.0f, -11.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_GT (plain (processor, kToneLevel), 80.0f);
    EXPECT_EQ (kModernPalette.highlight, valueColour());

    window.pointer (dial + juce::Point<float> (0.0f, -11.0f));
    window.pointer ({ 1.0f, 70.0f });
    setPlain (processor, kToneLevel, 50.0f);
    EXPECT_EQ (kModernPalette.value, valueColour());
}

TEST (PointerStates, TextButtonsOverAndDown)
{
    SKIP_WITHOUT_DISPLAY();

    struct Case
    {
        Skin skin;
        int modifiers;
        juce::uint32 fill, frame;
    };
    const Case cases[] = {
        { Skin::Modern, 0, 0xff252a31, 0xff5b626d },                                      // over
        { Skin::Modern, juce::ModifierKeys::leftButtonModifier, 0xff2a2f37, 0xff5b626d }, // down and over
        { Skin::Retro, 0, 0, 0xffe0242e },                                                // over: red frame
        { Skin::Retro, juce::ModifierKeys::leftButtonModifier, 0, 0xffffb43a },           // down: amber frame
    };
    for (const auto& c : cases)
    {
        juce::TextButton button ("SAVE");
        WindowedView window (c.skin, button, { 0, 0, 60, 28 });
        window.pointer ({ 30.0f, 14.0f }, c.modifiers);
        const auto image = render (button);
        EXPECT_EQ (c.frame, pixel (image, 30, 0));
        if (c.fill != 0)
        {
            EXPECT_EQ (c.fill, pixel (image, 30, 3));
        }
        window.pointer ({ 30.0f, 14.0f });
    }
}

TEST (PointerStates, ComboOutlineShowsHoverInModernAndFocusInRetro)
{
    SKIP_WITHOUT_DISPLAY();

    KavorexProcessor processor;
    for (const Skin skin : { Skin::Modern, Skin::Retro })
    {
        Choice choice (processor.parameters(), kToneWave);
        WindowedView window (skin, choice, { 0, 0, 92, 80 });
        auto outline = [&] { return pixel (render (choice.combo), 40, 0); };
        const juce::uint32 plainOutline = skin == Skin::Modern ? 0xff2a2f37 : 0xff2f2f38;

        window.pointer ({ 46.0f, 5.0f }); // over the caption, not the box
        EXPECT_EQ (plainOutline, outline());
        window.pointer ({ 46.0f, 40.0f }); // over the box
        EXPECT_EQ (skin == Skin::Modern ? 0xff5b626du : plainOutline, outline());

        window.pointer ({ 46.0f, 5.0f });
        choice.combo.grabKeyboardFocus();
        ASSERT_TRUE (choice.combo.hasKeyboardFocus (true));
        EXPECT_EQ (skin == Skin::Retro ? 0xffe0242eu : plainOutline, outline());
    }
}
} // namespace kavorex
