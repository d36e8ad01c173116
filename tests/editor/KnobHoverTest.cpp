// Hover and drag highlighting, driven through a real window's pointer input
// (the only way the library tracks which component is under the pointer).

#include "EditorTestSupport.h"

#include "controls/Knob.h"

namespace
{
struct WindowedKnob
{
    explicit WindowedKnob (KavorexProcessor& processor)
        : knob (processor.valueTreeState, kToneLevel, juce::Colour (kAccent))
    {
        host.place (knob, { 0, 0, 62, 80 });
        host.view.setSize (62, 80);
        host.view.addToDesktop (0);
        host.view.setVisible (true);
    }

    ~WindowedKnob() { host.view.removeFromDesktop(); }

    // The library reads the pointer position back from the display, so the
    // display's pointer is moved too.
    void pointer (juce::Point<float> at, int modifiers = 0)
    {
        juce::Desktop::setMousePosition (host.view.localPointToGlobal (at).roundToInt());
        if (auto* peer = host.view.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys (modifiers),
                                    juce::MouseInputSource::defaultPressure, 0.0f, ++time);
    }

    static constexpr juce::uint32 kAccent = 0xff35d0ba;
    SkinnedView host { Skin::Modern };
    Knob knob;
    juce::int64 time = juce::Time::currentTimeMillis();
};

bool haveDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}
} // namespace

TEST (KnobHover, ModernArcBrightensUnderThePointerAndTheValueHighlightsWhileDragged)
{
    if (! haveDisplay())
        GTEST_SKIP() << "pointer tracking needs a window on an X display: run under xvfb-run";

    KavorexProcessor processor;
    setPlain (processor, kToneLevel, 80.0f);
    WindowedKnob rig (processor);
    const juce::Point<float> dial (31.0f, 39.0f);
    // On the value arc: the dial is (6, 14, 50, 50), track radius 18.7, 20 % of the travel.
    const auto params = rig.knob.slider.getRotaryParameters();
    const float angle = params.startAngleRadians + 0.2f * (params.endAngleRadians - params.startAngleRadians);
    const juce::Point<float> onArc (dial.x + 18.7f * std::sin (angle), dial.y - 18.7f * std::cos (angle));
    const juce::Colour track (0xff2a2f37);

    rig.pointer ({ 1.0f, 70.0f }); // over the knob, away from the dial
    EXPECT_TRUE (nearColour (pixel (render (rig.knob), onArc),
                             track.overlaidWith (juce::Colour (WindowedKnob::kAccent).withAlpha (0.9f)).getARGB(), 2));

    rig.pointer (dial);
    ASSERT_TRUE (rig.knob.slider.isMouseOver());
    EXPECT_EQ (WindowedKnob::kAccent, pixel (render (rig.knob), onArc)) << "full alpha while hovered";
    EXPECT_EQ (kModernPalette.value, rig.knob.valueLabel.findColour (juce::Label::textColourId).getARGB())
        << "hovering alone does not recolour the value";

    rig.pointer (dial, juce::ModifierKeys::leftButtonModifier);
    rig.pointer (dial + juce::Point<float> (0.0f, -11.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_GT (plain (processor, kToneLevel), 80.0f);
    EXPECT_EQ (kModernPalette.highlight, rig.knob.valueLabel.findColour (juce::Label::textColourId).getARGB());

    rig.pointer (dial + juce::Point<float> (0.0f, -11.0f));
    rig.pointer ({ 1.0f, 70.0f });
    setPlain (processor, kToneLevel, 50.0f);
    EXPECT_EQ (kModernPalette.value, rig.knob.valueLabel.findColour (juce::Label::textColourId).getARGB());
}
