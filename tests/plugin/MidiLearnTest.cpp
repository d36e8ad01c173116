// MIDI learn: a controller taught to a parameter moves it at once in the
// sound and, passed on from the message thread, as a host's automation would.

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace kavorex
{
namespace
{
// What the host hears of the parameters: "begin 3", "change 3", "end 3".
struct HostEvents : juce::AudioProcessorListener
{
    explicit HostEvents (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostEvents() override { processor.removeListener (this); }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        events.push_back ("change " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + std::to_string (index));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + std::to_string (index));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    juce::AudioProcessor& processor;
    std::vector<std::string> events;
};

struct LearnFixture
{
    LearnFixture() { processor.prepareToPlay (48000.0, 512); }

    void sendController (int controller, int value, int channel = 1)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (channel, controller, value), 10);
        renderBlock (processor, 2, 256, midi);
    }
    float parameterValue (int hostIndex)
    {
        return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load();
    }
    static bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

    KavorexProcessor processor;
    MidiLearn& learn = processor.midiLearn();
};

int hostIndex (const char* id)
{
    return findHostParamIndex (id);
}
} // namespace

TEST (MidiLearn, TheNextControllerIsTakenAndMovesItsParameterAsTheHostWouldSeeIt)
{
    LearnFixture f;
    f.learn.startLearning (kTonePitch);
    EXPECT_EQ (f.learn.learningParameter(), kTonePitch);
    f.sendController (20, 100, 5);
    EXPECT_EQ (f.learn.learningParameter(), -1);
    EXPECT_EQ (f.learn.controllerFor (kTonePitch), 20);

    // The sound has the value at once, before the parameter does.
    const float played = f.processor.engine().parameterValues()[kTonePitch];
    EXPECT_NE (played, kParamSpecs[kTonePitch].defaultValue);
    EXPECT_NE (f.parameterValue (kTonePitch), played);

    HostEvents host (f.processor);
    f.learn.forwardMovedValues();
    EXPECT_TRUE (LearnFixture::sameBits (f.parameterValue (kTonePitch), played))
        << "the parameter lands on what played";
    f.sendController (20, 0);
    f.learn.forwardMovedValues();
    juce::Thread::sleep (static_cast<int> (MidiLearn::kGestureRestMs) + 50);
    f.learn.forwardMovedValues();
    const std::vector<std::string> expected { "begin 1", "change 1", "change 1", "end 1" };
    EXPECT_EQ (host.events, expected) << "one gesture while the controller moves";
    EXPECT_EQ (f.parameterValue (kTonePitch), kParamSpecs[kTonePitch].min);
    EXPECT_FALSE (f.processor.history().canUndo()) << "a controller's move is no undo step";
}

TEST (MidiLearn, TheModWheelAndTheChannelModeControllersCannotBeLearnt)
{
    LearnFixture f;
    for (int controller : { 1, 120, 121, 123, 127 })
    {
        f.learn.startLearning (kDrive);
        f.sendController (controller, 90);
        EXPECT_EQ (f.learn.controllerFor (kDrive), -1) << controller;
        EXPECT_EQ (f.learn.learningParameter(), kDrive) << "still listening after " << controller;
        EXPECT_FALSE (MidiLearn::isLearnable (controller));
    }
    EXPECT_GT (f.processor.engineSettings().modWheel.load(), 0.5f) << "the wheel kept its meaning";
    f.sendController (0, 90);
    EXPECT_EQ (f.learn.controllerFor (kDrive), 0) << "bank select is a controller like any other";
}

TEST (MidiLearn, OneControllerPerParameterAndOneParameterPerController)
{
    LearnFixture f;
    f.learn.startLearning (kDrive);
    f.sendController (21, 10);
    f.learn.startLearning (kDrive);
    f.sendController (22, 10);
    EXPECT_EQ (f.learn.controllerFor (kDrive), 22) << "the new controller replaces the old";
    f.learn.startLearning (kBits);
    f.sendController (22, 10);
    EXPECT_EQ (f.learn.controllerFor (kBits), 22);
    EXPECT_EQ (f.learn.controllerFor (kDrive), -1) << "the controller moved to the other parameter";
    f.learn.forget (kBits);
    EXPECT_TRUE (f.learn.isEmpty());
    const float before = f.processor.engine().parameterValues()[kBits];
    f.sendController (22, 127);
    EXPECT_EQ (f.processor.engine().parameterValues()[kBits], before) << "a forgotten controller moves nothing";
}

TEST (MidiLearn, MovesAPadsSoundAndSwitchesInKitMode)
{
    LearnFixture f;
    f.processor.setKitMode (true);
    const int pitch = hostIndex ("p5_tonePitch"), mute = hostIndex ("p2_mute");
    f.learn.startLearning (pitch);
    f.sendController (30, 127);
    f.learn.startLearning (mute);
    f.sendController (31, 127);
    EXPECT_EQ (f.processor.engine().padParameter (4, kTonePitch), kParamSpecs[kTonePitch].max);
    EXPECT_TRUE (f.processor.engine().padSettings (1).mute);

    f.learn.forwardMovedValues();
    EXPECT_EQ (f.parameterValue (pitch), kParamSpecs[kTonePitch].max);
    EXPECT_EQ (f.parameterValue (mute), 1.0f);
}

TEST (MidiLearn, AValueInFlightOutlivesABlockThatReadsItsGroupAgain)
{
    LearnFixture f;
    f.learn.startLearning (kTonePitch);
    f.sendController (40, 127);
    const float played = f.processor.engine().parameterValues()[kTonePitch];
    // The host moves another of the sound's values before the timer passed the controller's on.
    setPlainValue (f.processor, kParamSpecs[kDrive].id, 55.0f);
    renderBlock (f.processor, 2, 256);
    EXPECT_EQ (f.processor.engine().parameterValues()[kDrive], 55.0f);
    EXPECT_EQ (f.processor.engine().parameterValues()[kTonePitch], played) << "no jump back to the old value";
}

TEST (MidiLearn, MappingsTravelWithThePluginStateAndOnlyWhenThereAreAny)
{
    LearnFixture f;
    const auto plain = saveState (f.processor);
    EXPECT_FALSE (plain.toString().contains ("MIDI_LEARN")) << "no mapping, no trace in the state";

    const int padDrive = hostIndex ("p5_drive"), padMute = hostIndex ("p3_mute");
    for (auto [parameter, controller] : { std::pair { int (kTonePitch), 20 }, { padDrive, 21 }, { padMute, 22 } })
    {
        f.learn.startLearning (parameter);
        f.sendController (controller, 64);
    }
    const auto state = saveState (f.processor);

    KavorexProcessor reopened;
    restoreState (reopened, state);
    EXPECT_EQ (reopened.midiLearn().controllerFor (kTonePitch), 20);
    EXPECT_EQ (reopened.midiLearn().controllerFor (padDrive), 21);
    EXPECT_EQ (reopened.midiLearn().controllerFor (padMute), 22);

    restoreState (reopened, plain);
    EXPECT_TRUE (reopened.midiLearn().isEmpty()) << "a state without mappings has none";
}

TEST (MidiLearn, AStateMappingWhatCannotBeLearntIsReadWithoutIt)
{
    const struct
    {
        juce::var number; // void: the attribute is missing
        const char* param;
        int controller; // what the parameter is learnt to afterwards
    } rows[] = {
        { 0, "clickLevel", 0 },       // controller 0 itself, before the rows that must not take it
        { 1, "drive", -1 },           // the mod wheel
        { 123, "tonePitch", -1 },     // all notes off
        { 200, "toneTrack", -1 },     // no such controller
        { "-5", "toneShape", -1 },    // below the controllers
        { "7e99", "toneLevel", -1 },  // not a whole number
        { "", "level", -1 },          // empty, not controller 0
        { {}, "pan", -1 },            // missing
        { " ", "bits", -1 },          // white space
        { "abc", "rate", -1 },        // text
        { "4.5", "ampDecay", -1 },    // a fraction
        { "0x10", "ampHold", -1 },    // hexadecimal
        { 9, "noSuchParameter", -1 }, // no such parameter
        { 10, "p16_solo", 10 },       // the mappings around the dropped ones stay
        { "007", "noiseLevel", 7 },   // leading zeros
    };
    juce::ValueTree tree (MidiLearn::kTreeType);
    for (const auto& row : rows)
    {
        juce::ValueTree controller ("CC");
        if (! row.number.isVoid())
            controller.setProperty ("number", row.number, nullptr);
        tree.appendChild (controller.setProperty ("param", row.param, nullptr), nullptr);
    }
    KavorexProcessor processor;
    processor.midiLearn().fromTree (tree);
    for (const auto& row : rows)
    {
        const int index = findHostParamIndex (row.param);
        EXPECT_TRUE (index >= 0 || row.controller < 0) << row.param;
        if (index >= 0)
        {
            EXPECT_EQ (processor.midiLearn().controllerFor (index), row.controller)
                << row.param << " \"" << row.number.toString() << "\"";
        }
    }
}
} // namespace kavorex
