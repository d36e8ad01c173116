// Undo and redo: every kind of edit a user makes is one step that comes back
// exactly; a host's automation makes none.
#include "MainViewTestSupport.h"

#include "controls/Choice.h"
#include "controls/EqBands.h"
#include "controls/EqGraph.h"
#include "controls/Knob.h"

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
    }
    return p;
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
                       f.view.presetBox.setSelectedId (31, juce::sendNotificationSync);
                       deliverPostedMessages();
                   },
                   nullptr },
        EditKind { "InitPreset", [] (ViewFixture& f) { f.view.handleBankMenuResult (9); }, "Init Preset" },
        EditKind { "Randomize", [] (ViewFixture& f) { f.view.handleBankMenuResult (13); }, "Randomize" },
        EditKind { "RandomizeAnotherCategory", [] (ViewFixture& f) { f.view.handleBankMenuResult (22); }, "Randomize" },
        EditKind { "VaryLarge", [] (ViewFixture& f) { f.view.handleBankMenuResult (32); }, "Vary" },
        EditKind { "PadPaste", [] (ViewFixture& f) { f.view.handlePadMenuResult (6, 2); }, "Paste onto Pad 7",
                   [] (ViewFixture& f) {
                       f.processor.loadFactoryKit (3);
                       f.view.syncKit();
                       f.view.handlePadMenuResult (0, 1); // Copy Sound
                   } }),
    editKindName);

TEST (Undo, StepNamesOfLoadsAndTheEqualizer)
{
    ViewFixture f (Skin::Modern);
    const auto& presets = f.processor.presets().currentBankRef().presets;
    f.view.presetBox.setSelectedId (31, juce::sendNotificationSync);
    EXPECT_EQ (f.processor.history().undoName(), "Load " + presets[30].name);
    f.view.nextButton.triggerClick();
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

    const auto items = describeMenu (f.view.buildOptionsMenu());
    EXPECT_EQ (items.at (1), "3000:on:Undo Pitch");
    EXPECT_EQ (items.at (2), "3001:off:Redo");

    EXPECT_TRUE (f.view.keyPressed (juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_EQ (plain (f.processor, kTonePitch), pitch);
    EXPECT_TRUE (f.view.keyPressed (
        juce::KeyPress ('z', juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_EQ (plain (f.processor, kTonePitch), dragged);
    f.view.handleOptionsMenuResult (3000);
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
