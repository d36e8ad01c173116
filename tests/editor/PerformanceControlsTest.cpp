// The pitch and mod wheels and the trigger pad.

#include "EditorTestSupport.h"

#include "controls/HexPad.h"
#include "controls/Wheel.h"

namespace kavorex
{
namespace
{
struct WheelRig
{
    WheelRig (bool bipolar, int height) : wheel (bipolar ? "PITCH" : "MOD", bipolar)
    {
        host.place (wheel, { 0, 0, 34, height });
        wheel.onChange = [this] (float v) { reported.push_back (v); };
    }

    void press() { wheel.mouseDown (mouseAt (wheel, start, kLeftButton, start)); }
    void dragBy (float dy)
    {
        wheel.mouseDrag (mouseAt (wheel, start + juce::Point<float> (0, dy), kLeftButton, start));
    }
    void release() { wheel.mouseUp (mouseAt (wheel, start, {}, start)); }

    SkinnedView host { Skin::Modern };
    Wheel wheel;
    std::vector<float> reported;
    const juce::Point<float> start { 17.0f, 30.0f };
};

std::vector<juce::MidiMessage> drainKeyboard (juce::MidiKeyboardState& state)
{
    juce::MidiBuffer buffer;
    state.processNextMidiBuffer (buffer, 0, 512, true);
    std::vector<juce::MidiMessage> messages;
    for (const auto metadata : buffer)
        messages.push_back (metadata.getMessage());
    return messages;
}
} // namespace

TEST (Wheel, DragOver80PercentOfTheHeightCoversTheRange)
{
    struct Case
    {
        bool bipolar;
        float startValue;
        float dy;
        float value;
    };
    const Case cases[] = {
        { true, 0.0f, -30.0f, 1.0f }, // 30 / 59.2 x 2 is past the end
        { true, 0.0f, -10.0f, 10.0f / 59.2f * 2.0f },
        { true, 0.0f, -9.6f, 10.0f / 59.2f * 2.0f }, // the distance is rounded to whole units
        { true, 0.0f, 15.0f, -15.0f / 59.2f * 2.0f },
        { true, 0.0f, 100.0f, -1.0f },
        { false, 0.0f, -100.0f, 1.0f },
        { false, 0.0f, -20.0f, 20.0f / 59.2f },
        { false, 1.0f, 10.0f, 1.0f - 10.0f / 59.2f }, // starts from where it was left
        { false, 0.5f, 50.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        WheelRig rig (c.bipolar, 74);
        rig.wheel.value = c.startValue;
        rig.press();
        EXPECT_TRUE (rig.wheel.dragging);
        rig.dragBy (c.dy);
        EXPECT_NEAR (c.value, rig.wheel.value, 1e-5) << (c.bipolar ? "pitch " : "mod ") << c.dy;
        ASSERT_FALSE (rig.reported.empty());
        EXPECT_EQ (rig.wheel.value, rig.reported.back());
    }
}

TEST (Wheel, PitchSpringsBackToTheCentreAndModStays)
{
    WheelRig pitch (true, 74);
    pitch.press();
    pitch.dragBy (-30.0f);
    pitch.release();
    EXPECT_FALSE (pitch.wheel.dragging);
    EXPECT_EQ (0.0f, pitch.wheel.value);
    EXPECT_EQ (0.0f, pitch.reported.back());

    WheelRig mod (false, 74);
    mod.press();
    mod.dragBy (-100.0f);
    const auto reports = mod.reported.size();
    mod.release();
    EXPECT_FALSE (mod.wheel.dragging);
    EXPECT_EQ (1.0f, mod.wheel.value);
    EXPECT_EQ (reports, mod.reported.size()) << "a release reports nothing";
}

class WheelDrawing : public testing::TestWithParam<Skin>
{};

INSTANTIATE_TEST_SUITE_P (BothSkins, WheelDrawing, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST_P (WheelDrawing, ThumbInTheAccentMovesFromBottomToTop)
{
    // A 34 x 74 wheel: body (7, 5, 20, 50); thumb centre 49 - 38 u.
    struct Case
    {
        bool bipolar;
        float value;
        int thumbY;
    };
    const Case cases[] = {
        { true, 0.0f, 30 }, { true, -1.0f, 49 }, { true, 1.0f, 11 }, { false, 0.0f, 49 }, { false, 1.0f, 11 },
    };
    for (const auto& c : cases)
    {
        SkinnedView host (GetParam());
        Wheel wheel ("PITCH", c.bipolar);
        host.place (wheel, { 0, 0, 34, 74 });
        wheel.value = c.value;
        const auto image = render (wheel);
        const auto accent = skinPaletteFor (wheel).accent;
        EXPECT_EQ (accent, pixel (image, 17, c.thumbY)) << c.value;
        EXPECT_NE (accent, pixel (image, 17, c.thumbY + (c.thumbY > 30 ? -8 : 8)));
        EXPECT_EQ (0xff000000u, pixel (image, 5, 30)) << "the slot";
    }
}

TEST (HexPad, VelocityFallsWithTheDistanceFromTheCentre)
{
    // A 74 x 74 pad: body 70 x 56, centre (37, 30), radius 28.
    struct Case
    {
        juce::Point<float> at;
        float velocity;
        int midiVelocity;
    };
    const Case cases[] = {
        { { 37, 30 }, 1.0f, 127 },
        { { 65, 30 }, 1.0f - 28.0f / 37.0f * 0.7f, 60 },
        { { 37, 58 }, 1.0f - 28.0f / 37.0f * 0.7f, 60 },
        { { 0, 30 }, 0.3f, 38 },
        { { 0, 73 }, 0.2f, 25 },
    };
    for (const auto& c : cases)
    {
        juce::MidiKeyboardState keyboard;
        SkinnedView host (Skin::Retro);
        HexPad pad (keyboard);
        host.place (pad, { 0, 0, 74, 74 });
        EXPECT_NEAR (c.velocity, pad.velocityAt (c.at), 1e-5);

        pad.mouseDown (mouseAt (pad, c.at, kLeftButton, c.at));
        EXPECT_TRUE (pad.pressed);
        const auto on = drainKeyboard (keyboard);
        ASSERT_EQ (1u, on.size());
        EXPECT_TRUE (on[0].isNoteOn());
        EXPECT_EQ (1, on[0].getChannel());
        EXPECT_EQ (60, on[0].getNoteNumber());
        EXPECT_EQ (c.midiVelocity, on[0].getVelocity()) << c.at.x << "," << c.at.y;

        pad.mouseUp (mouseAt (pad, c.at, {}, c.at));
        EXPECT_FALSE (pad.pressed);
        const auto off = drainKeyboard (keyboard);
        ASSERT_EQ (1u, off.size());
        EXPECT_TRUE (off[0].isNoteOff());
        EXPECT_FALSE (keyboard.isNoteOn (1, 60));
    }
}

TEST (HexPad, AHitReachesTheEngineInTheNextBlockLikeASecondKeyPress)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    SkinnedView host (Skin::Modern);
    HexPad pad (processor.keyboard());
    host.place (pad, { 0, 0, 74, 74 });

    processor.keyboard().noteOn (1, 60, 0.5f); // the on-screen keyboard already holds note 60
    const juce::Point<float> at (65.0f, 30.0f);
    pad.mouseDown (mouseAt (pad, at, kLeftButton, at));

    const int before = processor.monitor().triggerCount.load();
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (before + 2, processor.monitor().triggerCount.load());
    EXPECT_EQ (60, processor.monitor().lastNote.load());
    EXPECT_EQ (60, processor.monitor().lastVelocity.load());

    pad.mouseUp (mouseAt (pad, at, {}, at));
    EXPECT_FALSE (processor.keyboard().isNoteOn (1, 60));
    processor.releaseResources();
}

class HexPadDrawing : public testing::TestWithParam<Skin>
{};

INSTANTIATE_TEST_SUITE_P (BothSkins, HexPadDrawing, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST_P (HexPadDrawing, AccentOutlineAndABodyThatLightsUpWhilePressed)
{
    juce::MidiKeyboardState keyboard;
    SkinnedView host (GetParam());
    HexPad pad (keyboard);
    host.place (pad, { 0, 0, 74, 74 });
    const juce::Colour accent (skinPaletteFor (pad).accent);

    // The top side of the hexagon lies at 30 - 28 cos 30 degrees, about 5.75.
    EXPECT_EQ (accent.getARGB(), pixel (render (pad), 37, 5));

    // The body gradient runs from y 2 to 58; pixel row 20 sits at 18.5 / 56 of it.
    const float t = 18.5f / 56.0f;
    EXPECT_TRUE (nearColour (pixel (render (pad), 37, 20),
                             juce::Colour (0xff2b2b33).interpolatedWith (juce::Colour (0xff101013), t).getARGB(), 3));
    pad.mouseDown (mouseAt (pad, { 37, 30 }, kLeftButton, { 37, 30 }));
    EXPECT_TRUE (nearColour (pixel (render (pad), 37, 20),
                             accent.brighter (0.3f).interpolatedWith (accent.darker (0.5f), t).getARGB(), 3));
    pad.mouseUp (mouseAt (pad, { 37, 30 }, {}, { 37, 30 }));
}
} // namespace kavorex
