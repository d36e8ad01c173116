// A knob as each skin draws it: layout, track and value arc (from the zero
// point on bipolar ranges), and the value box.

#include "EditorTestSupport.h"

#include "controls/Knob.h"

namespace kavorex
{
namespace
{
constexpr juce::uint32 kKnobColour = 0xffff6a1a;

// The pixel under the point of the arc at a fraction of the knob's travel.
juce::Point<float> arcPoint (const Knob& knob, Skin skin, float travel)
{
    const auto dial = knob.slider.getBounds().toFloat();
    const auto params = knob.slider.getRotaryParameters();
    const float angle = params.startAngleRadians + travel * (params.endAngleRadians - params.startAngleRadians);
    // Retro: track radius R - 2 with R half the dial less 2; Modern: R - t with R half the dial less 3.
    const float radius = skin == Skin::Retro ? (dial.getWidth() - 4.0f) / 2.0f - 2.0f
                                             : (dial.getWidth() - 6.0f) / 2.0f - 0.075f * (dial.getWidth() - 6.0f);
    const auto centre = dial.getCentre();
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace

TEST (KnobLayout, CaptionDialAndValueBoxShareTheHeight)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> valueBox, dial;
    };
    const Case cases[] = {
        { 62, 80, { 3, 66, 56, 13 }, { 6, 14, 50, 50 } },
        { 58, 80, { 3, 66, 52, 13 }, { 4, 14, 50, 50 } },
        { 62, 110, { 3, 96, 56, 13 }, { 0, 23, 62, 62 } },
        { 40, 20, { 3, 15, 34, 4 }, { 20, 14, 0, 0 } },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        Knob knob (processor.parameters(), kTonePitch, juce::Colour (kKnobColour));
        knob.setSize (c.w, c.h);
        EXPECT_EQ (c.valueBox, knob.valueLabel.getBounds()) << c.w << " x " << c.h;
        EXPECT_EQ (c.dial, knob.slider.getBounds()) << c.w << " x " << c.h;
    }
}

class KnobDrawing : public testing::TestWithParam<Skin>
{
protected:
    KavorexProcessor processor;
    SkinnedView host { GetParam() };

    juce::uint32 trackColour() const { return GetParam() == Skin::Retro ? 0xff050506 : 0xff2a2f37; }
    juce::uint32 arcColour() const
    {
        // Modern draws the arc at alpha 0.9 while the knob is not hovered.
        return GetParam() == Skin::Retro
                   ? kKnobColour
                   : juce::Colour (trackColour()).overlaidWith (juce::Colour (kKnobColour).withAlpha (0.9f)).getARGB();
    }
};

INSTANTIATE_TEST_SUITE_P (BothSkins, KnobDrawing, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST_P (KnobDrawing, ValueArcRunsFromTheStartOrFromZero)
{
    struct Case
    {
        ParamIndex param;
        float value;
        float travel;
        bool onArc;
    };
    const Case cases[] = {
        { kToneLevel, 80.0f, 0.2f, true }, // unipolar: from the start angle
        { kToneLevel, 80.0f, 0.79f, true },        { kToneLevel, 80.0f, 0.95f, false },
        { kToneLevel, 0.0f, 0.02f, false },        // at the minimum nothing, not even a dot
        { kBendAmount, 0.0f, 1.0f / 3.0f, false }, // -24..48 at 0: no arc at the zero point
        { kBendAmount, 0.0f, 0.25f, false },       { kBendAmount, 0.0f, 0.42f, false },
        { kBendAmount, -24.0f, 0.05f, true }, // at the minimum: from zero back to the start
        { kBendAmount, -24.0f, 0.3f, true },       { kBendAmount, -24.0f, 0.45f, false },
        { kBendAmount, 48.0f, 0.4f, true },        { kBendAmount, 48.0f, 0.95f, true },
        { kBendAmount, 48.0f, 0.25f, false },
    };
    for (const auto& c : cases)
    {
        Knob knob (processor.parameters(), c.param, juce::Colour (kKnobColour));
        host.place (knob, { 0, 0, 62, 80 });
        setPlain (processor, c.param, c.value);
        const auto image = render (knob);
        const auto at = arcPoint (knob, GetParam(), c.travel);
        const auto expected = c.onArc ? arcColour() : trackColour();
        EXPECT_TRUE (nearColour (pixel (image, at), expected, 2))
            << kParamSpecs[c.param].id << " = " << c.value << " at travel " << c.travel;
    }
}

TEST_P (KnobDrawing, ValueBoxShowsTheParameterTextInTheSkinColours)
{
    Knob knob (processor.parameters(), kTonePitch, juce::Colour (kKnobColour));
    host.place (knob, { 0, 0, 62, 80 });
    const SkinPalette& p = GetParam() == Skin::Modern ? kModernPalette : kRetroPalette;

    setPlain (processor, kTonePitch, 1000.0f); // host automation reaches the box
    EXPECT_EQ (juce::String ("1.00 kHz"), knob.valueLabel.getText());
    setPlain (processor, kTonePitch, 440.0f);
    EXPECT_EQ (juce::String ("440 Hz"), knob.valueLabel.getText());

    EXPECT_EQ (p.value, knob.valueLabel.findColour (juce::Label::textColourId).getARGB());
    EXPECT_EQ (p.display, knob.valueLabel.findColour (juce::Label::backgroundWhenEditingColourId).getARGB());
    EXPECT_FLOAT_EQ (GetParam() == Skin::Modern ? 11.0f : 10.5f, knob.valueLabel.getFont().getHeight());
    EXPECT_EQ (pixel (render (knob), 5, 72), p.display) << "the value well";
}
} // namespace kavorex
