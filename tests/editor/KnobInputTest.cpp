// A knob driven the way a user drives it: fine steps by unit while dragging
// and on the wheel, typed values, double-click to the default; and what the
// host sees of it.

#include "EditorTestSupport.h"

#include "controls/Knob.h"

#include <limits>

namespace kavorex
{
namespace
{
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const juce::Point<float> kDialCentre { 25.0f, 25.0f };

struct KnobRig
{
    KnobRig (KavorexProcessor& processor, ParamIndex param)
        : knob (processor.parameters(), param, juce::Colour (0xffe0242e))
    {
        host.place (knob, { 0, 0, 62, 80 });
    }

    // Types the text key by key into the value box's editor and presses Return.
    void type (const juce::String& text)
    {
        knob.valueLabel.showEditor();
        auto* editor = knob.valueLabel.getCurrentTextEditor();
        ASSERT_NE (nullptr, editor);
        for (const auto character : text)
            editor->keyPressed (juce::KeyPress (static_cast<int> (character), {}, character));
        editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        deliverPostedMessages();
    }

    void wheel (float deltaX, float deltaY, int modifiers, bool reversed = false)
    {
        static juce::int64 tick = 0;
        const juce::MouseWheelDetails details { deltaX, deltaY, reversed, false, false };
        knob.slider.mouseWheelMove (mouseAt (knob.slider, kDialCentre, juce::ModifierKeys (modifiers), kDialCentre, 0,
                                             juce::Time (++tick * 1000)),
                                    details);
    }

    SkinnedView host { Skin::Retro };
    Knob knob;
};

constexpr int kCtrl = juce::ModifierKeys::ctrlModifier;
constexpr int kAlt = juce::ModifierKeys::altModifier;
} // namespace

TEST (KnobFineStep, StepFollowsTheUnitAndTheSize)
{
    struct Case
    {
        ParamIndex param;
        double value;
        double step;
    };
    const Case cases[] = {
        { kTonePitch, 999.0, 1.0 },  { kTonePitch, 1000.0, 10.0 }, { kAmpAttack, 9.9, 0.1 },
        { kAmpAttack, 10.0, 1.0 },   { kAmpDecay, 999.0, 1.0 },    { kAmpDecay, 1000.0, 10.0 },
        { kRevDecay, 1.5, 0.01 },    { kNoiseSweep, -3.0, 0.01 },  { kToneOverRat, 2.0, 0.01 },
        { kBendAmount, -12.0, 0.1 }, { kMasterVol, -6.0, 0.1 },    { kCompRatio, 4.0, 0.1 },
        { kToneLevel, 50.0, 1.0 },   { kBits, 8.0, 1.0 },          { kPan, -20.0, 1.0 },
        { kEqB1Q, 1.2, 0.01 },       { kMultiCount, 3.0, 1.0 },    { kToneWave, 2.0, 1.0 },
        { kEqOn, 1.0, 1.0 },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        Knob knob (processor.parameters(), c.param, juce::Colours::red);
        EXPECT_DOUBLE_EQ (c.step, knob.fineStepFor (c.value)) << kParamSpecs[c.param].id << " at " << c.value;
    }
}

TEST (KnobTypedValue, TextsAreReadWithTheirUnits)
{
    struct Case
    {
        ParamIndex param;
        const char* text;
        double value;
    };
    const Case cases[] = {
        { kTonePitch, "2.5k", 2500.0 },
        { kNoiseCutoff, "2,5 kHz", 2500.0 },
        { kTonePitch, "  440 Hz ", 440.0 },
        { kAmpDecay, "1.5 s", 1500.0 },
        { kRevDecay, "500 ms", 0.5 },
        { kAmpDecay, "12 Hz", 12.0 },
        { kTonePitch, "99999", 99999.0 },
        { kBendAmount, "-3.5 st", -3.5 },
        { kMultiCount, "2.5", 2.5 },
        { kTonePitch, "abc", kNaN },
        { kTonePitch, "k", kNaN },
        { kPan, "C", 0.0 },
        { kPan, "c", 0.0 },
        { kPan, "L20", -20.0 },
        { kPan, "r 35", 35.0 },
        { kPan, "-30", -30.0 },
        { kPan, "r", 0.0 },
        { kPan, "L 12.5", -12.5 },
        { kPan, "x", kNaN },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        Knob knob (processor.parameters(), c.param, juce::Colours::red);
        const double parsed = knob.parseTypedValue (c.text);
        if (std::isnan (c.value))
            EXPECT_TRUE (std::isnan (parsed)) << c.text;
        else
            EXPECT_DOUBLE_EQ (c.value, parsed) << kParamSpecs[c.param].id << " \"" << c.text << "\"";
    }
}

TEST (KnobTypedValue, EditorOpensWithThePlainNumberFullySelected)
{
    struct Case
    {
        ParamIndex param;
        float value;
        const char* text;
    };
    const Case cases[] = {
        { kAmpAttack, 0.5f, "0.5" }, { kTonePitch, 120.0f, "120" },  { kEqB1Q, 1.2f, "1.20" },
        { kPan, -20.0f, "L20" },     { kAmpDecay, 1500.0f, "1500" }, { kBendAmount, -3.5f, "-3.5" },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        KnobRig rig (processor, c.param);
        setPlain (processor, c.param, c.value);
        rig.knob.valueLabel.showEditor();
        auto* editor = rig.knob.valueLabel.getCurrentTextEditor();
        ASSERT_NE (nullptr, editor);
        EXPECT_EQ (juce::String (c.text), editor->getText()) << kParamSpecs[c.param].id;
        EXPECT_EQ (juce::Range<int> (0, editor->getText().length()), editor->getHighlightedRegion());
        EXPECT_EQ (juce::Justification::centred, editor->getJustificationType().getFlags());
        rig.knob.valueLabel.hideEditor (true);
    }
}

TEST (KnobTypedValue, TypingSetsTheParameterLimitedAndRoundedOrRestoresTheText)
{
    struct Case
    {
        ParamIndex param;
        const char* typed;
        float value;
        const char* shown;
    };
    const Case cases[] = {
        { kNoiseCutoff, "2.5k", 2500.0f, "2.50 kHz" },
        { kAmpDecay, "1.5 s", 1500.0f, "1.50 s" },
        { kRevDecay, "500 ms", 0.5f, "0.50 s" },
        { kAmpDecay, "12 Hz", 12.0f, "12 ms" },
        { kTonePitch, "99999", 2000.0f, "2.00 kHz" },
        // Scientific notation is read whole, then held to the range.
        { kTonePitch, "1e9", 2000.0f, "2.00 kHz" },
        { kAmpDecay, "1e3", 1000.0f, "1.00 s" },
        { kAmpDecay, "2.5e-1 s", 250.0f, "250 ms" },
        { kMultiCount, "2.5", 3.0f, "3.00" },
        { kPan, "L20", -20.0f, "L20" },
        { kPan, "r 35", 35.0f, "R35" },
        { kTonePitch, "x", 120.0f, "120 Hz" },
        { kTonePitch, "  ", 120.0f, "120 Hz" },
        { kPan, "x", 0.0f, "C" },
    };
    for (const auto& c : cases)
    {
        KavorexProcessor processor;
        setPlain (processor, kTonePitch, 120.0f);
        KnobRig rig (processor, c.param);
        rig.type (c.typed);
        EXPECT_FLOAT_EQ (c.value, plain (processor, c.param)) << kParamSpecs[c.param].id << " \"" << c.typed << "\"";
        EXPECT_EQ (juce::String (c.shown), rig.knob.valueLabel.getText());
        EXPECT_EQ (nullptr, rig.knob.valueLabel.getCurrentTextEditor());
    }
}

TEST (KnobTypedValue, ATypedValueReachesTheHostAsOneGesture)
{
    KavorexProcessor processor;
    KnobRig rig (processor, kTonePitch);
    HostRecorder host (processor);
    rig.type ("440");
    EXPECT_EQ ("begin 1|change 1|end 1", host.summary());
    EXPECT_FLOAT_EQ (440.0f, plain (processor, kTonePitch));
}

TEST (KnobFineDrag, StepSizeAndAnchorStayForTheWholeDrag)
{
    struct Case
    {
        std::vector<DragStep> path;
        int modifiers;
        float value;
    };
    const Case cases[] = {
        { { { { 40, 0 }, kCtrl } }, kCtrl, 1009.0f },   // 4 units per step, to the right
        { { { { 0, -40 }, kCtrl } }, kCtrl, 1009.0f },  // or upwards
        { { { { 20, -20 }, kCtrl } }, kCtrl, 1009.0f }, // the two added
        { { { { 4, 0 }, kCtrl }, { { 100, 0 }, kCtrl } },
          kCtrl,
          1024.0f }, // 1 Hz steps above 1000 Hz, and on after the dial's own travel has reached its end
        { { { { -20, 0 }, kCtrl } }, kCtrl, 994.0f },
        { { { { 40, 0 }, kAlt } }, kAlt, 1009.0f }, // Alt works as Ctrl
        { { { { 0, 0 }, kCtrl } }, kCtrl, 999.0f }, // a press alone moves nothing
    };
    for (const auto& c : cases)
    {
        KavorexProcessor processor;
        setPlain (processor, kTonePitch, 999.0f);
        KnobRig rig (processor, kTonePitch);
        HostRecorder host (processor);
        drag (rig.knob.slider, kDialCentre, c.path, c.modifiers);
        EXPECT_FLOAT_EQ (c.value, plain (processor, kTonePitch));
        if (c.value != 999.0f)
        {
            EXPECT_EQ ("begin 1|change 1|end 1", host.summary());
        }
    }
}

TEST (KnobFineDrag, PressingOrReleasingCtrlMidDragContinuesWithoutAJump)
{
    KavorexProcessor processor;
    setPlain (processor, kTonePitch, 999.0f);
    KnobRig rig (processor, kTonePitch);
    auto& slider = rig.knob.slider;
    const auto start = kDialCentre;
    auto dragTo = [&] (float dx, int modifiers) {
        slider.mouseDrag (mouseAt (slider, start + juce::Point<float> (dx, 0), pressedWith (modifiers), start));
        return plain (processor, kTonePitch);
    };

    slider.mouseDown (mouseAt (slider, start, kLeftButton, start));
    const float coarse = dragTo (20, 0);
    ASSERT_GT (coarse, 1050.0f) << "a plain drag of 20 moves far more than a fine step";

    EXPECT_FLOAT_EQ (coarse, dragTo (20, kCtrl)) << "pressing Ctrl does not jump";
    const double step = rig.knob.fineStepFor (coarse);
    EXPECT_NEAR (std::round ((coarse + 2.0 * step) / step) * step, dragTo (28, kCtrl), 1e-3);

    const float fine = plain (processor, kTonePitch);
    EXPECT_FLOAT_EQ (fine, dragTo (28, 0)) << "releasing Ctrl does not jump";
    EXPECT_GT (dragTo (48, 0), fine + 10.0f) << "and the drag is coarse again";
    slider.mouseUp (mouseAt (slider, start, {}, start));
}

TEST (KnobFineWheel, EachNotchMovesOneFineStepOnTheGrid)
{
    struct Case
    {
        ParamIndex param;
        float start;
        float dx, dy;
        bool reversed;
        int modifiers;
        float value;
    };
    const Case cases[] = {
        { kTonePitch, 1003.0f, 0, 0.1f, false, kCtrl, 1010.0f }, // off the grid: to the next grid point
        { kTonePitch, 1003.0f, 0, -0.1f, false, kCtrl, 1000.0f },
        { kTonePitch, 1000.0f, 0, 0.1f, false, kCtrl, 1010.0f }, // on the grid: one step
        { kTonePitch, 1000.0f, 0, -0.1f, false, kCtrl, 990.0f },
        { kTonePitch, 2000.0f, 0, 0.1f, false, kCtrl, 2000.0f }, // the maximum holds
        { kTonePitch, 1000.0f, 0, 5.0f, false, kCtrl, 1010.0f }, // however large the delta
        { kTonePitch, 1000.0f, 0, 0.1f, false, kAlt, 1010.0f },
        { kTonePitch, 1000.0f, 0, 0.1f, true, kCtrl, 990.0f },        // reversed wheel
        { kTonePitch, 1000.0f, -0.2f, 0.05f, false, kCtrl, 1010.0f }, // sideways: left is up
        { kTonePitch, 1000.0f, 0, 0.0f, false, kCtrl, 1000.0f },
        { kAmpAttack, 0.5f, 0, 0.1f, false, kCtrl, 0.6f },
        { kBendAmount, -0.05f, 0, -0.1f, false, kCtrl, -0.1f },
    };
    for (const auto& c : cases)
    {
        KavorexProcessor processor;
        setPlain (processor, c.param, c.start);
        KnobRig rig (processor, c.param);
        rig.wheel (c.dx, c.dy, c.modifiers, c.reversed);
        EXPECT_NEAR (c.value, plain (processor, c.param), 1e-4) << kParamSpecs[c.param].id << " from " << c.start;
    }
}

TEST (KnobFineWheel, WithoutAModifierTheWheelMovesFurther)
{
    KavorexProcessor processor;
    setPlain (processor, kTonePitch, 1000.0f);
    KnobRig rig (processor, kTonePitch);
    HostRecorder host (processor);
    rig.wheel (0, 0.1f, 0);
    EXPECT_GT (plain (processor, kTonePitch), 1010.0f);
    EXPECT_EQ ("begin 1|change 1|end 1", host.summary());
}

TEST (KnobDefault, AltClickKeepsTheValueAndDoubleClickResets)
{
    KavorexProcessor processor;
    setPlain (processor, kTonePitch, 500.0f);
    KnobRig rig (processor, kTonePitch);
    auto& slider = rig.knob.slider;

    slider.mouseDown (mouseAt (slider, kDialCentre, pressedWith (kAlt), kDialCentre));
    slider.mouseUp (mouseAt (slider, kDialCentre, juce::ModifierKeys (kAlt), kDialCentre));
    EXPECT_FLOAT_EQ (500.0f, plain (processor, kTonePitch));

    HostRecorder host (processor);
    slider.mouseDoubleClick (mouseAt (slider, kDialCentre, kLeftButton, kDialCentre, 2));
    EXPECT_FLOAT_EQ (120.0f, plain (processor, kTonePitch));
    EXPECT_EQ ("begin 1|change 1|end 1", host.summary());
    EXPECT_EQ (juce::String ("120 Hz"), rig.knob.valueLabel.getText());
}
} // namespace kavorex
