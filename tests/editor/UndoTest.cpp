// Undo and redo: every kind of edit a user makes is one step that comes back
// exactly; a host's automation makes none.
#include "MainViewTestSupport.h"

#include "controls/Choice.h"
#include "controls/EqBands.h"
#include "controls/EqGraph.h"
#include "controls/Knob.h"
#include "presets/FactoryKits.h"

namespace kavorex
{
namespace
{
// Every host parameter's value and the kit's settings, as an edit leaves them.
struct Picture
{
    std::vector<float> values;
    std::vector<int> kit;
    std::vector<juce::String> names;

    bool operator== (const Picture& o) const
    {
        return values.size() == o.values.size()
               && std::memcmp (values.data(), o.values.data(), values.size() * sizeof (float)) == 0 && kit == o.kit
               && names == o.names;
    }
};

Picture pictureOf (KavorexProcessor& processor)
{
    Picture p;
    for (int i = 0; i < kNumHostParams; ++i)
        p.values.push_back (processor.parameters().getRawParameterValue (hostParamSpec (i).id)->load());
    p.kit.push_back (processor.kit().kitMode() ? 1 : 0);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto s = processor.kit().pad (pad);
        p.kit.insert (p.kit.end(), { s.note, s.channel, s.output, s.chokeGroup });
        p.names.push_back (processor.kit().padName (pad));
        const auto& source = processor.kit().padSource (pad);
        p.names.push_back (source.bank + "|" + source.preset + "|" + source.category);
    }
    return p;
}

// A factory kit on, pad 2 (its snare) selected.
void kitWithPad2 (ViewFixture& f)
{
    f.processor.loadFactoryKit (findFactoryKit ("Gated Arena"));
    f.processor.selectPad (1);
    f.view.syncKit();
}

int factoryPreset (ViewFixture& f, const juce::String& name)
{
    const auto& presets = f.processor.presets().currentBankRef().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
            return static_cast<int> (i);
    ADD_FAILURE() << "no preset " << name;
    return 0;
}

template <typename Control>
Control& controlFor (MainView& view, int row)
{
    auto* found = findChild<Control> (view, [row] (Control& c) {
        if constexpr (std::is_same_v<Control, Knob>)
            return c.paramIndex == row;
        else
            return c.name == kParamSpecs[row].name;
    });
    EXPECT_NE (found, nullptr);
    return *found;
}

struct EditKind
{
    const char* what;
    std::function<void (ViewFixture&)> edit;
    const char* stepName; // null: named after the sound or band it reached
    std::function<void (ViewFixture&)> setUp = {};
};

std::string editKindName (const testing::TestParamInfo<EditKind>& kind)
{
    return kind.param.what;
}

void dragKnob (MainView& view, int row)
{
    auto& slider = controlFor<Knob> (view, row).slider;
    const auto centre = slider.getLocalBounds().toFloat().getCentre();
    drag (slider, centre, { { { 0, -25 }, 0 }, { { 0, -40 }, 0 } }, 0);
}
} // namespace

class UndoEditKinds : public testing::TestWithParam<EditKind>
{};

TEST_P (UndoEditKinds, UndoAndRedoPutBackExactValues)
{
    ViewFixture f (Skin::Modern);
    f.view.setPage (2); // the equalizer's page shows too; the voice controls exist on both
    setPlain (f.processor, kDrive, 12.5f);
    if (GetParam().setUp)
        GetParam().setUp (f);
    f.processor.history().clear();
    const auto before = pictureOf (f.processor);

    GetParam().edit (f);
    const auto after = pictureOf (f.processor);
    ASSERT_FALSE (after == before) << "the edit changed something";
    ASSERT_EQ (f.processor.history().undoCount(), 1u) << "one step";
    const juce::String name = f.processor.history().undoName();
    if (GetParam().stepName != nullptr)
    {
        EXPECT_EQ (name, GetParam().stepName);
    }

    HostRecorder host (f.processor);
    f.view.undo();
    EXPECT_TRUE (pictureOf (f.processor) == before);
    if (! host.events.empty())
    {
        EXPECT_EQ (host.events.front().rfind ("begin", 0), 0u) << "the host hears undo inside a gesture";
    }
    EXPECT_EQ (f.processor.history().redoName(), name);
    f.view.redo();
    EXPECT_TRUE (pictureOf (f.processor) == after);
    EXPECT_EQ (f.processor.history().undoCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P (
    Edits, UndoEditKinds,
    testing::Values (
        EditKind { "KnobDrag", [] (ViewFixture& f) { dragKnob (f.view, kTonePitch); }, "Pitch" },
        EditKind { "TypedValue",
                   [] (ViewFixture& f) {
                       controlFor<Knob> (f.view, kAmpDecay).valueLabel.setText ("333 ms", juce::sendNotificationSync);
                   },
                   "Decay" },
        EditKind { "DoubleClickToDefault",
                   [] (ViewFixture& f) {
                       auto& slider = controlFor<Knob> (f.view, kDrive).slider;
                       const auto c = slider.getLocalBounds().toFloat().getCentre();
                       slider.mouseDoubleClick (mouseAt (slider, c, kLeftButton, c, 2));
                   },
                   "Drive" },
        EditKind { "EqualizerNodeDrag",
                   [] (ViewFixture& f) {
                       auto* graph = findChild<EqGraph> (f.view);
                       const auto node = graph->bandPosition (3);
                       drag (*graph, node, { { { 30, -20 }, 0 } }, 0);
                   },
                   nullptr },
        EditKind {
            "Choice",
            [] (ViewFixture& f) {
                controlFor<Choice> (f.view, kToneWave).combo.setSelectedItemIndex (4, juce::sendNotificationSync);
            },
            "Wave" },
        EditKind { "PresetLoad",
                   [] (ViewFixture& f) {
                       f.view.presetBar.presetBox.setSelectedId (31, juce::sendNotificationSync);
                       deliverPostedMessages();
                   },
                   nullptr },
        EditKind { "InitPreset",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Init Preset")); },
                   "Init Preset" },
        EditKind { "Randomize",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Randomize ")); },
                   "Randomize Kick" },
        EditKind { "RandomizeAnotherCategory",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Snare")); },
                   "Randomize Snare" },
        EditKind { "VaryLarge",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Large")); },
                   "Vary Sound" },
        EditKind { "PadPaste",
                   [] (ViewFixture& f) { f.view.padMenu.handle (6, menuItem (f.view.padMenu.build (6), "Paste")); },
                   "Paste LOFI KICK onto Pad 7",
                   [] (ViewFixture& f) {
                       f.processor.loadFactoryKit (3);
                       f.view.syncKit();
                       f.view.padMenu.handle (0, menuItem (f.view.padMenu.build (0), "Copy Sound"));
                   } },
        // The names in kit mode: a verb, its object, and the pad, "onto" it where a sound lands on it.
        EditKind { "KitModeOn",
                   [] (ViewFixture& f) { f.view.kitMenu.handle (menuItem (f.view.kitMenu.build(), "Kit Mode")); },
                   "Turn Kit Mode On" },
        EditKind { "FactoryKit",
                   [] (ViewFixture& f) { f.view.kitMenu.handle (menuItem (f.view.kitMenu.build(), "Gated Arena")); },
                   "Load Kit Gated Arena" },
        EditKind { "PresetOntoPad",
                   [] (ViewFixture& f) {
                       f.view.presetBar.presetBox.setSelectedId (factoryPreset (f, "FM SNARE") + 1,
                                                                 juce::sendNotificationSync);
                   },
                   "Load FM SNARE onto Pad 2", kitWithPad2 },
        EditKind { "PadMenuSound",
                   [] (ViewFixture& f) { f.view.padMenu.handle (2, menuItem (f.view.padMenu.build (2), "FM SNARE")); },
                   "Load FM SNARE onto Pad 3", kitWithPad2 },
        EditKind { "PadOutput",
                   [] (ViewFixture& f) { f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Out 3")); },
                   "Set Output Pad 5", kitWithPad2 },
        EditKind { "PadChoke",
                   [] (ViewFixture& f) { f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Group 2")); },
                   "Set Choke Group Pad 5", kitWithPad2 },
        EditKind { "PadMute",
                   [] (ViewFixture& f) { f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Mute")); },
                   "Mute Pad 5", kitWithPad2 },
        EditKind { "PadUnsolo",
                   [] (ViewFixture& f) { f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Solo")); },
                   "Unsolo Pad 5",
                   [] (ViewFixture& f) {
                       kitWithPad2 (f);
                       f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Solo"));
                   } },
        EditKind { "PadSwap",
                   [] (ViewFixture& f) { f.view.padMenu.handle (0, menuItem (f.view.padMenu.build (0), "Pad 3")); },
                   "Swap Pad 1 and Pad 3", kitWithPad2 },
        EditKind { "PadInit",
                   [] (ViewFixture& f) { f.view.padMenu.handle (3, menuItem (f.view.padMenu.build (3), "Init Pad")); },
                   "Init Pad 4", kitWithPad2 },
        EditKind { "RandomizeOntoPad",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Randomize ")); },
                   "Randomize Snare onto Pad 2", kitWithPad2 },
        EditKind { "VaryPad",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Large")); },
                   "Vary Sound Pad 2", kitWithPad2 },
        EditKind { "InitPresetOnPad",
                   [] (ViewFixture& f) { f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Init Preset")); },
                   "Init Preset Pad 2", kitWithPad2 }),
    editKindName);

TEST (Undo, StepNamesOfLoadsAndTheEqualizer)
{
    ViewFixture f (Skin::Modern);
    const auto& presets = f.processor.presets().currentBankRef().presets;
    f.view.presetBar.presetBox.setSelectedId (31, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.history().undoName(), "Load " + presets[30].name);
    f.view.presetBar.nextButton.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (f.processor.history().undoName(), "Load " + f.processor.presets().getCurrentPresetName());

    f.view.setPage (2);
    auto* graph = findChild<EqGraph> (f.view);
    drag (*graph, graph->bandPosition (3), { { { 30, -20 }, 0 } }, 0);
    EXPECT_EQ (f.processor.history().undoName(), kParamSpecs[eqBands[3].freqParam].name);
}

TEST (Undo, HostAutomationAndProgramChangesMakeNoStep)
{
    ViewFixture f (Skin::Retro);
    EXPECT_FALSE (f.processor.history().canUndo()) << "a new instance's first preset is not an edit";
    setPlain (f.processor, kTonePitch, 300.0f); // as a host's automation sets it: no gesture
    f.processor.setCurrentProgram (12);
    EXPECT_FALSE (f.processor.history().canUndo());
}

TEST (Undo, KeepsTheLatestHundredStepsAndANewEditEndsRedo)
{
    ViewFixture f (Skin::Modern);
    f.processor.history().clear();
    auto* drive = f.processor.parameters().getParameter (kParamSpecs[kDrive].id);
    for (int i = 1; i <= 150; ++i)
    {
        drive->beginChangeGesture();
        drive->setValueNotifyingHost (drive->convertTo0to1 (static_cast<float> (i % 100)));
        drive->endChangeGesture();
    }
    EXPECT_EQ (f.processor.history().undoCount(), EditHistory::kMaxSteps);
    for (int i = 0; i < 100; ++i)
        f.view.undo();
    EXPECT_FALSE (f.processor.history().canUndo());
    EXPECT_EQ (plain (f.processor, kDrive), 50.0f) << "the value before step 51";

    f.view.redo();
    dragKnob (f.view, kTonePitch);
    EXPECT_FALSE (f.processor.history().canRedo());
}

TEST (Undo, KeysAndTheOptionsMenu)
{
    ViewFixture f (Skin::Retro);
    f.processor.history().clear();
    const float pitch = plain (f.processor, kTonePitch);
    dragKnob (f.view, kTonePitch);
    const float dragged = plain (f.processor, kTonePitch);

    const auto items = describeMenu (f.view.optionsMenu.build());
    EXPECT_EQ (items.at (1), "on:Undo Pitch");
    EXPECT_EQ (items.at (2), "off:Redo");

    EXPECT_TRUE (f.view.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (plain (f.processor, kTonePitch), pitch);
    EXPECT_TRUE (f.view.keyPressed (
        juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (plain (f.processor, kTonePitch), dragged);
    f.view.optionsMenu.handle (menuItem (f.view.optionsMenu.build(), "Undo"));
    EXPECT_EQ (plain (f.processor, kTonePitch), pitch);
    EXPECT_TRUE (f.view.keyPressed (juce::KeyPress ('y', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (plain (f.processor, kTonePitch), dragged);
    EXPECT_FALSE (f.view.keyPressed (juce::KeyPress ('z', 0, 0))) << "a plain key plays the keyboard";
}

TEST (Undo, TheHistoryOutlivesTheEditor)
{
    KavorexProcessor processor;
    const float pitch = plain (processor, kTonePitch);
    {
        MainView view (processor, true);
        view.setVisible (true);
        dragKnob (view, kTonePitch);
    }
    ASSERT_NE (plain (processor, kTonePitch), pitch);
    MainView reopened (processor, false);
    reopened.undo();
    EXPECT_EQ (plain (processor, kTonePitch), pitch);
}

namespace
{
// One note-on through the audio path, as from a MIDI input.
void playNote (KavorexProcessor& processor, int note)
{
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
    processor.processBlock (buffer, midi);
}
} // namespace

TEST (Undo, ALearntNoteIsAStepOfItsOwn)
{
    ViewFixture f (Skin::Modern);
    f.processor.history().clear();
    f.view.kitMenu.handle (menuItem (f.view.kitMenu.build(), "Kit Mode"));
    const int drumMapNote = f.processor.kit().pad (2).note;
    f.view.padMenu.handle (2, menuItem (f.view.padMenu.build (2), "Learn Note"));
    playNote (f.processor, 60);
    f.view.timerCallback(); // the editor's tick records it
    ASSERT_EQ (f.processor.kit().pad (2).note, 60);
    EXPECT_EQ (f.processor.history().undoName(), "Learn Note Pad 3");
    EXPECT_EQ (f.processor.history().undoCount(), 2u);

    f.view.undo();
    EXPECT_EQ (f.processor.kit().pad (2).note, drumMapNote) << "the note returns";
    EXPECT_TRUE (f.processor.kit().kitMode()) << "the step before stays";
    f.view.redo();
    EXPECT_EQ (f.processor.kit().pad (2).note, 60);

    f.view.undo();
    f.view.undo();
    EXPECT_FALSE (f.processor.kit().kitMode());
    EXPECT_EQ (f.processor.kit().pad (2).note, drumMapNote);
    f.view.redo();
    EXPECT_TRUE (f.processor.kit().kitMode());
    EXPECT_EQ (f.processor.kit().pad (2).note, drumMapNote);
    f.view.redo();
    EXPECT_EQ (f.processor.kit().pad (2).note, 60);
}

// A step takes back and does again what it changed, and nothing else: here a
// pad's note and the kit's name changed after it without a step of their own.
TEST (Undo, AStepPutsBackOnlyTheSettingsItChanged)
{
    ViewFixture f (Skin::Retro);
    kitWithPad2 (f);
    f.processor.history().clear();
    f.view.padMenu.handle (4, menuItem (f.view.padMenu.build (4), "Out 3"));
    auto pad3 = f.processor.kit().pad (2);
    pad3.note = 61;
    f.processor.kit().setPad (2, pad3);
    f.processor.kit().setKitName ("Mine"); // as Save Kit As names it

    for (bool forward : { false, true })
    {
        forward ? f.view.redo() : f.view.undo();
        EXPECT_EQ (f.processor.kit().pad (4).output, forward ? 2 : 0);
        EXPECT_EQ (f.processor.kit().pad (2).note, 61) << forward;
        EXPECT_EQ (f.processor.kit().kitName(), "Mine") << forward;
    }
}
} // namespace kavorex
