// A control's own menu: a right-click on any knob, list or switch offers MIDI
// learn for the parameter it edits now, and acts on nothing else.
#include "MainViewTestSupport.h"

#include "controls/Choice.h"
#include "controls/Knob.h"
#include "controls/Led.h"

namespace kavorex
{
namespace
{
const juce::ModifierKeys kRightButton { juce::ModifierKeys::rightButtonModifier };

void rightClick (juce::Component& control)
{
    const auto centre = control.getLocalBounds().toFloat().getCentre();
    control.mouseDown (mouseAt (control, centre, kRightButton, centre));
    control.mouseDrag (mouseAt (control, centre + juce::Point<float> (0, -30), kRightButton, centre));
    control.mouseUp (mouseAt (control, centre + juce::Point<float> (0, -30), kRightButton, centre));
}

struct ControlCase
{
    const char* what;
    bool kit;
    std::function<juce::Component&(MainView&)> find;
    const char* parameterId;
};

std::string controlCaseName (const testing::TestParamInfo<ControlCase>& c)
{
    return c.param.what;
}

std::vector<float> allValues (KavorexProcessor& processor)
{
    std::vector<float> values;
    for (int i = 0; i < kNumHostParams; ++i)
        values.push_back (processor.parameters().getRawParameterValue (hostParamSpec (i).id)->load());
    return values;
}
} // namespace

class ParameterMenuControls : public testing::TestWithParam<ControlCase>
{};

TEST_P (ParameterMenuControls, ARightClickOpensTheParametersMenuAndChangesNothing)
{
    ViewFixture f (Skin::Modern);
    if (GetParam().kit)
    {
        f.processor.setKitMode (true);
        f.processor.selectPad (4);
        f.view.syncKit();
    }
    f.view.setPage (2);
    f.processor.history().clear();
    auto& control = GetParam().find (f.view);
    auto* source = dynamic_cast<ParameterMenuSource*> (&control);
    ASSERT_NE (source, nullptr);
    EXPECT_EQ (source->parameterId, GetParam().parameterId);

    const auto before = allValues (f.processor);
    HostRecorder host (f.processor);
    rightClick (control);
    EXPECT_TRUE (f.view.menus.isOpen());
    EXPECT_EQ (allValues (f.processor), before);
    EXPECT_TRUE (host.events.empty()) << host.summary();
    EXPECT_FALSE (f.processor.history().canUndo());
    if (auto* combo = dynamic_cast<juce::ComboBox*> (&control))
    {
        EXPECT_FALSE (combo->isPopupActive()) << "the list stays closed";
    }
    juce::PopupMenu::dismissAllActiveMenus();
    deliverPostedMessages();
}

INSTANTIATE_TEST_SUITE_P (
    Controls, ParameterMenuControls,
    testing::Values (
        ControlCase { "Knob", false,
                      [] (MainView& v) -> juce::Component& {
                          return findChild<Knob> (v, [] (Knob& k) { return k.paramIndex == kTonePitch; })->slider;
                      },
                      "tonePitch" },
        ControlCase { "KnobOfTheSelectedPad", true,
                      [] (MainView& v) -> juce::Component& {
                          return findChild<Knob> (v, [] (Knob& k) { return k.paramIndex == kTonePitch; })->slider;
                      },
                      "p5_tonePitch" },
        ControlCase { "List", false,
                      [] (MainView& v) -> juce::Component& {
                          return findChild<Choice> (v, [] (Choice& c) { return c.name == "Wave"; })->combo;
                      },
                      "toneWave" },
        ControlCase { "Switch", false,
                      [] (MainView& v) -> juce::Component& {
                          return findChild<Led> (v, [] (Led& l) { return l.button.parameterId == "compOn"; })->button;
                      },
                      "compOn" },
        ControlCase { "PadMute", true, [] (MainView& v) -> juce::Component& { return v.padStrip.cell (6).muteSwitch; },
                      "p7_mute" }),
    controlCaseName);

TEST (MidiLearnMenu, LearnsShowsTheControllerAndForgetsIt)
{
    ViewFixture f (Skin::Retro);
    f.processor.prepareToPlay (48000.0, 512);
    auto& knob = *findChild<Knob> (f.view, [] (Knob& k) { return k.paramIndex == kDrive; });
    const std::vector<std::string> fresh { "on:Learn MIDI CC", "off:Forget MIDI CC" };
    EXPECT_EQ (describeMenu (f.view.learnMenu.build (kDrive)), fresh);

    f.view.learnMenu.handle (kDrive, menuItem (f.view.learnMenu.build (kDrive), "Learn MIDI CC"), &knob.slider);
    EXPECT_EQ (describeMenu (f.view.learnMenu.build (kDrive))[0], "on:ticked:Learn MIDI CC");
    ASSERT_TRUE (f.view.learnMenu.hint.isVisible());
    EXPECT_TRUE (f.view.learnMenu.hint.getBounds().intersects (f.view.getLocalArea (&knob, knob.getLocalBounds())))
        << "the hint lies across the listening knob";

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (3, 74, 127), 0);
    juce::AudioBuffer<float> buffer (2, 128);
    f.processor.processBlock (buffer, midi);
    f.view.timerCallback();
    EXPECT_FALSE (f.view.learnMenu.hint.isVisible());
    const std::vector<std::string> learnt { "on:Learn MIDI CC", "on:Forget MIDI CC 74" };
    EXPECT_EQ (describeMenu (f.view.learnMenu.build (kDrive)), learnt);

    f.processor.midiLearn().forwardMovedValues();
    EXPECT_EQ (knob.slider.getValue(), kParamSpecs[kDrive].max) << "the knob follows the controller";

    f.view.learnMenu.handle (kDrive, menuItem (f.view.learnMenu.build (kDrive), "Forget MIDI CC"), &knob.slider);
    EXPECT_EQ (describeMenu (f.view.learnMenu.build (kDrive)), fresh);
}

TEST (MidiLearnMenu, ChoosingLearnAgainStopsListening)
{
    ViewFixture f (Skin::Modern);
    auto& knob = *findChild<Knob> (f.view, [] (Knob& k) { return k.paramIndex == kDrive; });
    f.view.learnMenu.handle (kDrive, menuItem (f.view.learnMenu.build (kDrive), "Learn MIDI CC"), &knob.slider);
    f.view.learnMenu.handle (kDrive, menuItem (f.view.learnMenu.build (kDrive), "Learn MIDI CC"), &knob.slider);
    EXPECT_EQ (f.processor.midiLearn().learningParameter(), -1);
    EXPECT_FALSE (f.view.learnMenu.hint.isVisible());
}
} // namespace kavorex
