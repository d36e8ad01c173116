// Kit mode in the editor: the pad strip, the controls following the selected
// pad, the pad menu and the kit menu with its files.
#include "MainViewTestSupport.h"
#include "RepaintCounter.h"

#include "controls/Knob.h"
#include "presets/FactoryKits.h"

namespace kavorex
{
namespace
{
// A processor ready to play, with a whole view in one skin and the kit on.
struct KitView : ViewFixture
{
    explicit KitView (Skin skin = Skin::Modern) : ViewFixture (skin)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        processor.setKitMode (true);
        view.syncKit();
    }

    void play (int note, int channel = 1)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 0);
        processor.processBlock (buffer, midi);
    }

    void click (PadCell& cell, juce::ModifierKeys mods = kLeftButton)
    {
        const auto centre = cell.getLocalBounds().toFloat().getCentre();
        cell.mouseDown (mouseAt (cell, centre, mods, centre));
        cell.mouseUp (mouseAt (cell, centre, juce::ModifierKeys(), centre));
    }

    float value (int hostIndex) const
    {
        return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load();
    }

    void setValue (int hostIndex, float plainValue)
    {
        auto* param = processor.parameters().getParameter (hostParamSpec (hostIndex).id);
        param->setValueNotifyingHost (param->convertTo0to1 (plainValue));
    }

    PadCell& cell (int pad) { return view.padStrip.cell (pad); }
};

Knob& knobFor (MainView& view, ParamIndex row)
{
    auto* knob = findChild<Knob> (view, [row] (Knob& k) { return k.paramIndex == row; });
    EXPECT_NE (knob, nullptr);
    return *knob;
}

class KitStrip : public testing::TestWithParam<Skin>
{};
} // namespace

TEST (KitMode, TheStripReplacesTheKeyboardAndTheKeysStayOneClickAway)
{
    ViewFixture off (Skin::Retro);
    EXPECT_TRUE (off.view.keyboard.isVisible());
    EXPECT_FALSE (off.view.padStrip.isVisible());
    EXPECT_FALSE (off.view.keysTab.isVisible());
    const auto keyboardWhenOff = off.view.keyboard.getBounds();

    KitView f (Skin::Retro);
    EXPECT_TRUE (f.view.padStrip.isVisible());
    EXPECT_FALSE (f.view.keyboard.isVisible());
    f.view.keysTab.triggerClick();
    deliverPostedMessages();
    EXPECT_TRUE (f.view.keyboard.isVisible());
    EXPECT_FALSE (f.view.padStrip.isVisible());
    EXPECT_TRUE (keyboardWhenOff.contains (f.view.keyboard.getBounds()));

    f.processor.setKitMode (false);
    f.view.syncKit();
    EXPECT_TRUE (f.view.keyboard.isVisible());
    EXPECT_FALSE (f.view.padStrip.isVisible());
    EXPECT_EQ (f.view.keyboard.getBounds(), keyboardWhenOff) << "kit off, the keyboard is where it always was";
}

TEST_P (KitStrip, CellsTileTheStripWithoutOverlapAtEveryScale)
{
    for (int scale : { 50, 100, 150 })
    {
        storeSettings (scale, GetParam());
        KavorexProcessor processor;
        processor.setKitMode (true);
        KavorexEditor editor (processor);
        auto& view = *editor.view;
        view.syncKit();
        const auto strip = editor.getLocalArea (&view.padStrip, view.padStrip.getLocalBounds());
        EXPECT_TRUE (editor.getLocalBounds().contains (strip)) << scale;

        for (int pad = 0; pad < kNumPads; ++pad)
        {
            auto& c = view.padStrip.cell (pad);
            const auto r = editor.getLocalArea (&c, c.getLocalBounds());
            EXPECT_TRUE (strip.contains (r)) << scale << " pad " << pad + 1;
            EXPECT_GE (c.getWidth(), 110) << "two rows of eight keep names readable";
            for (int other = pad + 1; other < kNumPads; ++other)
                EXPECT_FALSE (c.getBounds().intersects (view.padStrip.cell (other).getBounds()));
            EXPECT_LT (c.nameArea().getRight(), c.muteSwitch.getX());
            EXPECT_LT (c.noteArea().getRight(), c.soloSwitch.getX());
            EXPECT_FALSE (c.lightArea().intersects (c.nameArea()));
        }
        // Scaled exactly with the window: pad 16 ends where the strip does.
        const auto last = editor.getLocalArea (&view.padStrip.cell (15), view.padStrip.cell (15).getLocalBounds());
        EXPECT_NEAR (last.getRight(), strip.getRight(), 1) << scale;
        EXPECT_NEAR (last.getBottom(), strip.getBottom(), 1) << scale;
    }
    storeSettings (100, Skin::Modern);
}

TEST_P (KitStrip, ALongNameIsCutBeforeTheSwitchesAndALightFlashesOnAHit)
{
    KitView f (GetParam());
    f.processor.kit().setPadName (4, "A VERY LONG NAME FOR A CLAP THAT GOES ON");
    f.view.syncKit();
    auto& cell = f.cell (4);
    const auto name = cell.nameArea();
    const auto palette = skinPaletteFor (cell);

    const auto image = render (cell);
    int textInName = 0, textPastName = 0;
    for (int y = name.getY(); y < name.getBottom(); ++y)
    {
        for (int x = name.getX(); x < name.getRight(); ++x)
            textInName += nearColour (pixel (image, x, y), palette.textDim, 60) ? 1 : 0;
        for (int x = name.getRight() + 1; x < cell.muteSwitch.getX(); ++x)
            textPastName += nearColour (pixel (image, x, y), palette.textDim, 60) ? 1 : 0;
    }
    EXPECT_GT (textInName, 20);
    EXPECT_EQ (textPastName, 0);

    const auto light = cell.lightArea().getCentre();
    EXPECT_FALSE (nearColour (pixel (render (cell), light.x, light.y), palette.accent, 70));
    const double now = VizBase::now();
    f.play (39); // pad 5, the clap
    f.view.padStrip.tick (now);
    EXPECT_TRUE (cell.face().lit);
    EXPECT_FALSE (f.cell (0).face().lit);
    EXPECT_TRUE (nearColour (pixel (render (cell), light.x, light.y) | 0xff000000u,
                             juce::Colour (palette.accent).brighter (0.4f).getARGB(), 20));
    f.view.padStrip.tick (now + PadStrip::kFlashSeconds + 0.05);
    EXPECT_FALSE (cell.face().lit);
}

TEST_P (KitStrip, TheSelectedPadIsMarked)
{
    KitView f (GetParam());
    const auto accent = skinPaletteFor (f.cell (0)).accent;
    auto topEdge = [&f] (int pad) {
        const auto image = render (f.cell (pad));
        return pixel (image, image.getWidth() / 2, 0) | 0xff000000u;
    };
    EXPECT_TRUE (nearColour (topEdge (0), accent, 40));
    EXPECT_FALSE (nearColour (topEdge (1), accent, 40));
    f.click (f.cell (1));
    EXPECT_TRUE (nearColour (topEdge (1), accent, 40));
    EXPECT_FALSE (nearColour (topEdge (0), accent, 40));
}

TEST_P (KitStrip, AnIdleViewRepaintsNothing)
{
    KitView f (GetParam());
    f.view.timerCallback(); // settles on its first picture
    std::vector<RepaintCounter*> counters;
    for (int pad = 0; pad < kNumPads; ++pad)
        counters.push_back (&RepaintCounter::attachTo (f.cell (pad)));
    for (juce::Component* c : { (juce::Component*) &f.view.padStrip, (juce::Component*) &f.view.presetBar.presetBox,
                                (juce::Component*) &f.view.backdrop })
        counters.push_back (&RepaintCounter::attachTo (*c));
    for (int tick = 0; tick < 5; ++tick)
        f.view.timerCallback();
    for (auto* counter : counters)
        EXPECT_EQ (counter->takeCount(), 0);
}

// A name shrinks to the floor before it is cut, and an output warning is
// always whole (shorter where the note needs the room, full in the tooltip).
TEST_P (KitStrip, NamesShrinkBeforeTheyAreCutAndTheOutputWarningStaysWhole)
{
    KitView f (GetParam());
    auto& cell = f.cell (5);
    auto widthOf = [&cell] (const PadCell::PlacedText& placed, int weight) {
        return skinFontFor (cell, placed.height, weight).getStringWidthFloat (placed.text);
    };
    struct NameCase
    {
        const char* name;
        bool cut;
    };
    for (const auto& c :
         { NameCase { "RANDOM SNARE 12", false }, NameCase { "CLOSED HAT TIGHT", false },
           NameCase { "SD-8 THUD", false }, NameCase { "A VERY LONG NAME FOR A CLAP THAT GOES ON", true } })
    {
        f.processor.kit().setPadName (5, c.name);
        f.view.syncKit();
        const auto name = cell.textLayout().name;
        EXPECT_EQ (name.cut, c.cut) << c.name;
        EXPECT_GE (name.height, PadCell::kFloorHeight) << c.name;
        EXPECT_LE (name.height, PadCell::kNameHeight) << c.name;
        if (! c.cut)
        {
            EXPECT_LE (widthOf (name, 2), (float) name.area.getWidth()) << c.name;
        }
        else
        {
            EXPECT_EQ (name.height, PadCell::kFloorHeight) << c.name;
        }
    }
    EXPECT_EQ (cell.textLayout().name.height, PadCell::kFloorHeight);
    f.processor.kit().setPadName (5, "LOW TOM");
    f.view.syncKit();
    EXPECT_EQ (cell.textLayout().name.height, PadCell::kNameHeight) << "a short name keeps the full size";

    struct OutputCase
    {
        int output, channel;
        const char* full;
    };
    for (const auto& c : { OutputCase { 2, 0, "OUT 3 > MAIN" }, OutputCase { 14, 0, "OUT 15 > MAIN" },
                           OutputCase { 14, 10, "OUT 15 > MAIN" } })
    {
        auto settings = f.processor.kit().pad (5);
        settings.output = c.output;
        settings.channel = c.channel;
        f.processor.kit().setPad (5, settings);
        f.view.syncKit(); // the host has only Main on: the pad plays there
        ASSERT_TRUE (cell.face().outputOff);
        const auto layout = cell.textLayout();
        const auto& output = layout.output;
        SCOPED_TRACE (c.full);
        EXPECT_FALSE (output.cut);
        EXPECT_TRUE (PadCell::outputTexts (c.output, true).contains (output.text));
        EXPECT_LE (widthOf (output, 1), (float) output.area.getWidth());
        EXPECT_TRUE (cell.noteArea().contains (output.area));
        EXPECT_FALSE (layout.note.area.intersects (output.area));
        EXPECT_FALSE (layout.note.cut) << layout.note.text;
        EXPECT_TRUE (cell.getTooltip().contains (c.full));

        // Painted where it was laid out, and nowhere else.
        const auto image = render (cell);
        int inside = 0, outside = 0;
        for (int y = 0; y < cell.getHeight(); ++y)
            for (int x = 0; x < cell.muteSwitch.getX(); ++x)
                if (nearColour (pixel (image, x, y), 0xffff5f5f, 40))
                    ++(output.area.contains (x, y) ? inside : outside);
        EXPECT_GT (inside, 15);
        EXPECT_EQ (outside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P (BothSkins, KitStrip, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST (KitMode, AClickSelectsAndPlaysThePadAndTheControlsEditIt)
{
    KitView f;
    f.click (f.cell (4));
    EXPECT_EQ (f.processor.kit().selectedPad(), 4);
    EXPECT_EQ (f.view.shownPad(), 4);
    EXPECT_TRUE (f.cell (4).face().selected);
    EXPECT_FALSE (f.cell (0).face().selected);
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), f.processor.kit().padName (4));
    EXPECT_EQ (f.view.hexPad.note, 39) << "the HIT pad plays the selected pad";

    const float pad1Pitch = f.value (kTonePitch);
    const float pad5Before = f.value (padSoundParam (4, kTonePitch));
    HostRecorder host (f.processor);
    auto& pitch = knobFor (f.view, kTonePitch);
    const auto centre = pitch.slider.getLocalBounds().toFloat().getCentre();
    drag (pitch.slider, centre, { { { 0, -30 }, 0 } }, 0);

    const int hostIndex = padSoundParam (4, kTonePitch);
    EXPECT_EQ (host.summary(), "begin " + std::to_string (hostIndex) + "|change " + std::to_string (hostIndex) + "|end "
                                   + std::to_string (hostIndex));
    EXPECT_NE (f.value (hostIndex), pad5Before);
    EXPECT_EQ (f.value (kTonePitch), pad1Pitch) << "pad 1 keeps its pitch";

    // The views describe pad 5.
    f.setValue (padSoundParam (4, kAmpDecay), 1234.0f);
    float values[kNumParams];
    f.view.envelopeView->readParams (values);
    EXPECT_EQ (values[kAmpDecay], 1234.0f);
    EXPECT_EQ (values[kTonePitch], f.value (hostIndex));

    // Kit off, everything is the instrument's own sound again.
    f.processor.setKitMode (false);
    f.view.syncKit();
    EXPECT_EQ (f.view.shownPad(), 0);
    f.view.flowView->readParams (values);
    EXPECT_EQ (values[kTonePitch], pad1Pitch);
    EXPECT_EQ (f.view.hexPad.note, HexPad::kNote);
}

TEST (PadMenu, CopyPasteSwapAndInitMoveWholeSoundsExactly)
{
    KitView f;
    f.processor.loadFactoryKit (0);
    f.view.syncKit();
    auto sound = [&f] (int pad) {
        std::vector<float> values;
        for (int row = 0; row < kNumPadSoundParams; ++row)
            values.push_back (f.value (padSoundParam (pad, row)));
        return values;
    };
    const auto kick = sound (0), snare = sound (1);
    const auto kickName = f.processor.kit().padName (0), snareName = f.processor.kit().padName (1);
    ASSERT_NE (kick, snare);

    f.view.padMenu.handle (0, itemStartingWith (f.view.padMenu.build (0), "Copy"));
    const int paste = itemStartingWith (f.view.padMenu.build (6), "Paste \"" + kickName);
    ASSERT_NE (paste, 0);
    f.view.padMenu.handle (6, paste);
    EXPECT_EQ (sound (6), kick);
    EXPECT_EQ (f.processor.kit().padName (6), kickName);
    EXPECT_EQ (f.processor.kit().pad (6).note, 48) << "the pad keeps its note";

    f.view.padMenu.handle (0, itemStartingWith (f.view.padMenu.build (0), "Pad 2 "));
    EXPECT_EQ (sound (0), snare);
    EXPECT_EQ (sound (1), kick);
    EXPECT_EQ (f.processor.kit().padName (0), snareName);
    EXPECT_EQ (f.processor.kit().padName (1), kickName);

    f.view.padMenu.handle (1, itemStartingWith (f.view.padMenu.build (1), "Init Pad"));
    for (int row = 0; row < kNumPadSoundParams; ++row)
        EXPECT_EQ (f.value (padSoundParam (1, row)), kParamSpecs[row].defaultValue) << kParamSpecs[row].id;
    EXPECT_EQ (f.processor.kit().padName (1), "Pad 2");
    f.view.syncKit();
    EXPECT_EQ (f.cell (1).face().name, "Pad 2");
}

// In kit mode the arrows, the star and Randomize act on the selected pad's
// sound, not on the preset loaded last.
TEST (KitMode, ThePresetBarActsOnTheSelectedPadsSound)
{
    KitView f;
    auto& manager = f.processor.presets();
    f.processor.loadFactoryKit (findFactoryKit ("Gated Arena"));
    f.view.syncKit();
    const auto& presets = manager.currentBankRef().presets;
    auto indexOf = [&presets] (const juce::String& name) {
        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i].name == name)
                return static_cast<int> (i);
        return -1;
    };
    const int snare = indexOf ("GATED SNARE"), kick = indexOf ("GATED KICK");
    ASSERT_GE (snare, 0);
    ASSERT_GE (kick, 0);

    // The star shows the selected pad's preset, and stars that one.
    manager.setFavourite (snare, true);
    f.click (f.cell (1));
    EXPECT_EQ (f.processor.soundPreset(), snare);
    EXPECT_TRUE (f.view.presetBar.starButton.getToggleState());
    f.click (f.cell (0));
    EXPECT_FALSE (f.view.presetBar.starButton.getToggleState());
    f.view.presetBar.starButton.triggerClick();
    deliverPostedMessages();
    EXPECT_TRUE (manager.isFavourite (kick));
    EXPECT_TRUE (manager.isFavourite (snare));
    manager.setFavourite (kick, false);
    manager.setFavourite (snare, false);

    // Randomize names the pad's category, and makes one of it.
    auto randomizeText = [&f] {
        const auto menu = f.view.bankMenu.build();
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().itemID == 13)
                return it.getItem().text;
        return juce::String();
    };
    EXPECT_EQ (randomizeText(), "Randomize Kick");
    f.click (f.cell (1));
    EXPECT_EQ (randomizeText(), "Randomize Snare");

    // ">" and "<" step from the pad's preset, onto the pad.
    f.view.presetBar.nextButton.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (f.processor.kit().padName (1), presets[(size_t) snare + 1].name);
    EXPECT_EQ (f.processor.kit().padName (0), "GATED KICK");
    f.view.presetBar.prevButton.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (f.processor.kit().padName (1), "GATED SNARE");
    EXPECT_EQ (f.processor.soundPreset(), snare);
    // Within the category filter.
    manager.setFilter ("Snare");
    const auto snares = manager.getFilteredIndices();
    const auto at = std::find (snares.begin(), snares.end(), snare);
    ASSERT_NE (at, snares.end());
    f.view.presetBar.nextButton.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (f.processor.kit().padName (1),
               presets[(size_t) snares[(size_t) ((at - snares.begin() + 1) % (long) snares.size())]].name);
    manager.setFilter ("All");

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Randomize "));
    EXPECT_EQ (f.processor.kit().padName (1), "RANDOM SNARE");
    EXPECT_EQ (randomizeText(), "Randomize Snare") << "a randomized pad keeps its category";
    f.click (f.cell (0));
    EXPECT_EQ (f.processor.kit().padName (0), "GATED KICK");
}

// A pad's source comes back with the state and the kit file, and a pad
// without one (a kit from before pads kept it) still finds its preset by name.
TEST (KitMode, APadKeepsItsPresetThroughStatesAndKitFiles)
{
    KitView f;
    f.processor.loadFactoryKit (findFactoryKit ("Gated Arena"));
    f.processor.selectPad (1);
    const int snare = f.processor.soundPreset();
    ASSERT_GE (snare, 0);

    juce::MemoryBlock state;
    f.processor.getStateInformation (state);
    KavorexProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (restored.soundPreset(), snare);
    EXPECT_EQ (restored.kit().padSource (1), f.processor.kit().padSource (1));

    const auto file = juce::File::createTempFile (kKitFileExtension);
    ASSERT_TRUE (f.processor.saveKitFile (file));
    KavorexProcessor fromFile;
    juce::String error;
    ASSERT_TRUE (fromFile.loadKitFile (file, error)) << error;
    fromFile.selectPad (1);
    EXPECT_EQ (fromFile.kit().padSource (1), f.processor.kit().padSource (1));
    EXPECT_EQ (fromFile.soundPreset(), snare);
    file.deleteFile();

    f.processor.kit().setPadSource (1, {});
    EXPECT_EQ (f.processor.soundPreset(), snare) << "found by the pad's name";
    f.processor.kit().setPadName (1, "MY SNARE");
    EXPECT_EQ (f.processor.soundPreset(), -1);
    EXPECT_EQ (f.processor.soundCategory(), "Kick");
}

TEST (PadMenu, LoadsABankSoundOntoThePadAndNamesIt)
{
    KitView f;
    const auto& bank = f.processor.presets().currentBankRef();
    const auto& wanted = bank.presets[5];
    const int item = itemInSubmenu (f.view.padMenu.build (3), "Load Sound from", wanted.name);
    ASSERT_NE (item, 0);
    f.view.padMenu.handle (3, item);
    EXPECT_EQ (f.processor.kit().padName (3), wanted.name);
    EXPECT_EQ (f.processor.presets().soundTarget(), 0) << "later loads still go to the selected pad";

    // The pad's sound is the preset's, as kit-off mode would load it.
    KavorexProcessor reference;
    reference.presets().loadPreset (5);
    for (int row = 0; row < kNumPadSoundParams; ++row)
        EXPECT_EQ (f.value (padSoundParam (3, row)), plain (reference, row)) << kParamSpecs[row].id;
}

TEST (PadMenu, LearnsTheNoteFromTheNextNoteOnAndPlaysIt)
{
    KitView f;
    f.view.padMenu.handle (2, itemStartingWith (f.view.padMenu.build (2), "Learn Note"));
    EXPECT_EQ (f.processor.padLearningNote(), 2);
    f.view.syncKit();
    EXPECT_TRUE (f.cell (2).face().learning);

    const int hitsBefore = f.processor.monitor().padHits[2].load();
    f.play (72, 5);
    EXPECT_EQ (f.processor.kit().pad (2).note, 72);
    EXPECT_EQ (f.processor.padLearningNote(), -1);
    EXPECT_EQ (f.processor.monitor().padHits[2].load(), hitsBefore + 1) << "the teaching note plays the pad";
    f.view.syncKit();
    EXPECT_FALSE (f.cell (2).face().learning);
    EXPECT_EQ (f.cell (2).face().note, 72);
}

TEST (PadMenu, ChokeOutputMuteAndSolo)
{
    KitView f;
    const auto menu = f.view.padMenu.build (5);
    ASSERT_NE (findItem (menu, "None"), nullptr);
    EXPECT_TRUE (findItem (menu, "None")->isTicked) << "pad 6 starts in no choke group";
    f.view.padMenu.handle (5, itemStartingWith (menu, "Group 4"));
    EXPECT_EQ (f.processor.kit().pad (5).chokeGroup, 4);

    // The plug-in's extra outputs start switched off in the host, and the menu says so.
    EXPECT_NE (itemStartingWith (menu, "Out 5   (off in the host: plays on Main)"), 0);
    f.view.padMenu.handle (5, itemStartingWith (menu, "Out 5"));
    EXPECT_EQ (f.processor.kit().pad (5).output, 4);
    f.view.syncKit();
    EXPECT_TRUE (f.cell (5).face().outputOff);

    f.view.padMenu.handle (5, itemStartingWith (menu, "Mute"));
    EXPECT_EQ (f.value (padMuteParam (5)), 1.0f);
    EXPECT_TRUE (f.cell (5).muteSwitch.getToggleState());
    f.view.padMenu.handle (5, itemStartingWith (menu, "Solo"));
    EXPECT_EQ (f.value (padSoloParam (5)), 1.0f);
    f.view.padMenu.handle (5, itemStartingWith (f.view.padMenu.build (5), "Mute"));
    EXPECT_EQ (f.value (padMuteParam (5)), 0.0f);
    EXPECT_TRUE (findItem (f.view.padMenu.build (5), "Group 4")->isTicked);
}

namespace
{
struct MadeAsLv2
{
    MadeAsLv2() { juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2); }
};

// The kit as the LV2 build shows it: every output switched on by the wrapper.
struct Lv2KitView : MadeAsLv2
{
    Lv2KitView()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        processor.enableAllBuses();
        processor.prepareToPlay (48000.0, 256);
        processor.setKitMode (true);
        view.setVisible (true);
        view.syncKit();
    }
    KavorexProcessor processor;
    MainView view { processor, true };
};
} // namespace

// In LV2 the pads' outputs wait for "Separate outputs" (KIT menu), and the pad
// menu and the pad say so; the VST3 build follows the host's buses and has no such item.
TEST (KitMenu, Lv2OutputsWaitForSeparateOutputs)
{
    KitView vst3;
    EXPECT_EQ (findItem (vst3.view.kitMenu.build(), "Separate outputs"), nullptr);

    Lv2KitView f;
    ASSERT_NE (findItem (f.view.kitMenu.build(), "Separate outputs"), nullptr);
    EXPECT_FALSE (findItem (f.view.kitMenu.build(), "Separate outputs")->isTicked);
    const auto menu = f.view.padMenu.build (5);
    EXPECT_NE (itemStartingWith (menu, "Out 5   (waits for Separate outputs: plays on Main)"), 0);
    f.view.padMenu.handle (5, itemStartingWith (menu, "Out 5"));
    f.view.syncKit();
    auto& cell = f.view.padStrip.cell (5);
    EXPECT_TRUE (cell.face().outputOff);
    EXPECT_TRUE (cell.face().outputWaits);
    EXPECT_TRUE (cell.getTooltip().contains ("Out 5 waits for Separate outputs (KIT menu): the pad plays on Main"));

    const auto steps = f.processor.history().undoCount();
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Separate outputs"));
    EXPECT_TRUE (f.processor.kit().separateOutputs());
    EXPECT_TRUE (findItem (f.view.kitMenu.build(), "Separate outputs")->isTicked);
    EXPECT_EQ (f.processor.history().undoCount(), steps) << "a setting of the host's connections, not a sound edit";
    EXPECT_FALSE (cell.face().outputOff);
    EXPECT_FALSE (cell.face().outputWaits);
    EXPECT_FALSE (cell.getTooltip().contains ("Out 5"));
    const auto padMenu = f.view.padMenu.build (5);
    const auto* out5 = findItem (padMenu, "Out 5");
    ASSERT_NE (out5, nullptr);
    EXPECT_EQ (out5->text, "Out 5");
    EXPECT_TRUE (out5->isTicked);
}

TEST (PadMenu, RenameThroughTheDialog)
{
    KitView f;
    f.view.padMenu.handle (7, itemStartingWith (f.view.padMenu.build (7), "Rename"));
    auto dialogs = f.view.dialogs.openDialogs();
    ASSERT_EQ (dialogs.size(), 1u);
    dialogs[0]->getTextEditor ("name")->setText ("  Big Room Tom  ");
    dialogs[0]->exitModalState (1);
    deliverPostedMessages();
    EXPECT_EQ (f.processor.kit().padName (7), "Big Room Tom");
    EXPECT_EQ (f.cell (7).face().name, "Big Room Tom");
}

TEST (KitMenu, SaveThroughTheDialogThenLoadItBack)
{
    KitView f;
    KavorexProcessor::kitsFolder().deleteRecursively();
    f.processor.loadFactoryKit (2);
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Save Kit As"));
    auto dialogs = f.view.dialogs.openDialogs();
    ASSERT_EQ (dialogs.size(), 1u);
    dialogs[0]->getTextEditor ("name")->setText ("Night Shift");
    dialogs[0]->exitModalState (1);
    deliverPostedMessages();
    const auto file = KavorexProcessor::kitsFolder().getChildFile ("Night Shift.kvkit");
    ASSERT_TRUE (file.existsAsFile());
    const auto saved = f.processor.currentKit();

    f.processor.loadFactoryKit (0);
    f.processor.setKitMode (false);
    const auto menu = f.view.kitMenu.build();
    const auto items = describeMenu (menu);
    EXPECT_NE (std::find (items.begin(), items.end(), "off:Save Kit (overwrite)"), items.end())
        << "a factory kit has no file to overwrite";
    f.view.kitMenu.handle (itemStartingWith (menu, "Night Shift"));
    EXPECT_TRUE (f.processor.kit().kitMode());
    EXPECT_EQ (f.processor.kit().kitName(), "Night Shift");
    const auto loaded = f.processor.currentKit();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        EXPECT_EQ (loaded.pads[(size_t) pad].values, saved.pads[(size_t) pad].values);
        EXPECT_EQ (loaded.pads[(size_t) pad].name, saved.pads[(size_t) pad].name);
    }
    EXPECT_EQ (loaded.master, saved.master);
    KavorexProcessor::kitsFolder().deleteRecursively();
}

TEST (KitMenu, ADamagedKitFileIsReportedAndChangesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    KitView f;
    KavorexProcessor::kitsFolder().deleteRecursively();
    ASSERT_TRUE (KavorexProcessor::kitsFolder().createDirectory());
    const auto file = KavorexProcessor::kitsFolder().getChildFile ("Broken.kvkit");
    ASSERT_TRUE (file.replaceWithText ("<KavorexKit><Pad number=\"1\" note=\"x"));
    f.processor.loadFactoryKit (1);
    const auto before = f.processor.currentKit();

    // Said in the view's own dialog, in its skin, naming the file.
    auto expectReport = [&f] {
        deliverPostedMessages();
        EXPECT_TRUE (desktopAlerts().empty());
        const auto dialogs = f.view.dialogs.openDialogs();
        ASSERT_EQ (dialogs.size(), 1u);
        EXPECT_EQ (&dialogs[0]->getLookAndFeel(), f.view.activeLook);
        EXPECT_TRUE (dialogs[0]->getDescription().startsWith (
            "KIT NOT LOADED. The kit file \"Broken.kvkit\" cannot be loaded: "))
            << dialogs[0]->getDescription();
        EXPECT_EQ (buttonTexts (*dialogs[0]), (std::vector<std::string> { "OK" }));
        answer (*dialogs[0], 0);
    };
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Broken"));
    expectReport();
    const auto after = f.processor.currentKit();
    EXPECT_EQ (after.name, before.name);
    for (int pad = 0; pad < kNumPads; ++pad)
        EXPECT_EQ (after.pads[(size_t) pad].values, before.pads[(size_t) pad].values);

    f.view.kitMenu.importKitFile (file);
    expectReport();
    EXPECT_EQ (KitMenu::userKitFiles().size(), 1) << "a damaged import is not copied";
    KavorexProcessor::kitsFolder().deleteRecursively();
}

TEST (KitMenu, OnlyTheLoadedKitIsTickedEvenWhenAnotherBearsItsName)
{
    KitView f;
    KavorexProcessor::kitsFolder().deleteRecursively();
    auto ticked = [&f] {
        std::vector<std::string> out;
        for (const auto& item : describeMenu (f.view.kitMenu.build()))
            if (item.find (":ticked:") != std::string::npos && item.find ("Kit Mode") == std::string::npos)
                out.push_back (item.substr (item.find (":ticked:") + 8));
        return out;
    };
    const juce::String factoryName = kFactoryKits[1].name;
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), factoryName));
    EXPECT_EQ (ticked(),
               (std::vector<std::string> { factoryName.toStdString() + "   (" + kFactoryKits[1].style + ")" }));

    // Saved under the factory kit's own name: the file is the kit now, and only it is ticked.
    f.view.kitMenu.finishSaveDialog (factoryName);
    EXPECT_EQ (ticked(), (std::vector<std::string> { factoryName.toStdString() }));
    EXPECT_NE (itemStartingWith (f.view.kitMenu.build(), "Save Kit (overwrite)"), 0);

    // The factory kit loaded again is the factory kit, and its file is not overwritten by it.
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), factoryName + "   ("));
    EXPECT_EQ (ticked(),
               (std::vector<std::string> { factoryName.toStdString() + "   (" + kFactoryKits[1].style + ")" }));
    const auto items = describeMenu (f.view.kitMenu.build());
    EXPECT_NE (std::find (items.begin(), items.end(), "off:Save Kit (overwrite)"), items.end());
    KavorexProcessor::kitsFolder().deleteRecursively();
}

TEST (KitMenu, RenameKitIsOneUndoStepAndExportOffersTheKitsName)
{
    KitView f;
    EXPECT_EQ (f.view.kitMenu.suggestedKitExport().getFileName(), "My Kit.kvkit") << "a kit without a name";
    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), kFactoryKits[0].name));
    EXPECT_EQ (f.view.kitMenu.suggestedKitExport().getFileName(), juce::String (kFactoryKits[0].name) + ".kvkit");
    EXPECT_EQ (f.view.kitMenu.suggestedKitExport().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userDocumentsDirectory));

    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Rename Kit"));
    auto& dialog = onlyDialog (f.view);
    EXPECT_EQ (dialog.getTextEditorContents ("name"), kFactoryKits[0].name);
    dialog.getTextEditor ("name")->setText ("  Late Show: AC/DC  ");
    answer (dialog, 1);
    EXPECT_EQ (f.processor.kit().kitName(), "Late Show: AC/DC");
    EXPECT_EQ (f.processor.history().undoName(), "Rename Kit");
    // Made a file name without the characters a file name cannot hold.
    EXPECT_EQ (f.view.kitMenu.suggestedKitExport().getFileName(), "Late Show ACDC.kvkit");
    const auto items = describeMenu (f.view.kitMenu.build());
    EXPECT_TRUE (std::none_of (items.begin(), items.end(), [] (const std::string& item) {
        return item.find (":ticked:") != std::string::npos && item.find ("Kit Mode") == std::string::npos;
    })) << "renamed, it is no factory kit";

    f.view.undo();
    EXPECT_EQ (f.processor.kit().kitName(), kFactoryKits[0].name);
    f.view.redo();
    EXPECT_EQ (f.processor.kit().kitName(), "Late Show: AC/DC");
}

namespace
{
class KitName : public testing::TestWithParam<Skin>
{};
} // namespace

TEST_P (KitName, KitModeShowsTheKitsNameInTheSkinsTextAndRepaintsItAlone)
{
    KitView f (GetParam());
    f.processor.loadFactoryKit (5);
    f.view.syncKit();
    const auto area = f.view.kitNameArea();
    const bool modern = GetParam() == Skin::Modern;
    const juce::uint32 ink = modern ? kModernPalette.text : 0xffffb43au;
    auto inkIn = [&] {
        const auto image = render (f.view);
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += nearColour (pixel (image, x, y), ink, 40) ? 1 : 0;
        return count;
    };
    EXPECT_GT (inkIn(), 20);
    EXPECT_TRUE (area.getY() >= 0 && ! area.intersects (f.view.presetBar.kitButton.getBounds())
                 && ! area.intersects (f.view.presetBar.optionsButton.getBounds()));

    auto& counter = RepaintCounter::attachTo (f.view.backdrop);
    f.view.kitMenu.finishRenameDialog ("Late Show");
    EXPECT_EQ (counter.takeCount(), 1);
    f.view.syncKit();
    EXPECT_EQ (counter.takeCount(), 0) << "nothing more once it shows";

    f.processor.setKitMode (false);
    f.view.syncKit();
    EXPECT_EQ (inkIn(), 0) << "kit off, no kit name";
}

INSTANTIATE_TEST_SUITE_P (BothSkins, KitName, testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST (PadMenu, LoadWithEffectsBringsThePresetsMasterSectionAsOneUndoStep)
{
    KitView f;
    const auto& bank = f.processor.presets().currentBankRef();
    // A preset whose reverb amount differs from what the kit has now.
    const float before = f.value (kRevAmount);
    int index = -1;
    for (size_t i = 0; i < bank.presets.size() && index < 0; ++i)
        if (const auto* v = bank.presets[i].values.findRow (kRevAmount); v != nullptr && *v != before)
            index = static_cast<int> (i);
    ASSERT_GE (index, 0);
    const float wanted = *bank.presets[(size_t) index].values.findRow (kRevAmount);

    // In the pad menu, and in the preset box's right-click menu for the selected pad.
    const auto padMenu = f.view.padMenu.build (3);
    const auto* withEffects = findItem (padMenu, "Load Sound with Effects");
    EXPECT_EQ (withEffects, nullptr) << "a submenu, not an item";
    const int item = itemInSubmenu (padMenu, "Load Sound with Effects", bank.presets[(size_t) index].name);
    ASSERT_NE (item, 0);
    const auto undoSteps = f.processor.history().undoCount();
    f.view.padMenu.handle (3, item);
    EXPECT_EQ (f.value (kRevAmount), wanted);
    EXPECT_EQ (f.processor.kit().padName (3), bank.presets[(size_t) index].name);
    EXPECT_EQ (f.processor.history().undoCount(), undoSteps + 1);
    f.view.undo();
    EXPECT_EQ (f.value (kRevAmount), before);
    EXPECT_NE (f.processor.kit().padName (3), bank.presets[(size_t) index].name);

    const auto context = describeMenu (f.view.presetBar.buildContextMenu());
    ASSERT_FALSE (context.empty());
    EXPECT_EQ (context[0], "[LOAD WITH EFFECTS ONTO PAD 1]");
    f.view.presetBar.handleContextResult (itemInSubmenu (
        f.view.presetBar.buildContextMenu(), bank.presets[(size_t) index].category, bank.presets[(size_t) index].name));
    EXPECT_EQ (f.value (kRevAmount), wanted);
    EXPECT_EQ (f.processor.kit().padName (0), bank.presets[(size_t) index].name);
    f.view.undo();
    EXPECT_EQ (f.value (kRevAmount), before);
}

TEST (PadMenu, ARightClickOnThePresetBoxOffersLoadWithEffectsInKitModeOnly)
{
    SKIP_WITHOUT_DISPLAY();
    for (bool kit : { false, true })
    {
        ViewFixture f (Skin::Modern);
        f.processor.setKitMode (kit);
        f.view.syncKit();
        OnDesktop desktop (f.view);
        desktop.click (f.view.presetBar.presetBox, true);
        EXPECT_EQ (f.view.menus.isOpen(), kit);
        EXPECT_FALSE (f.view.presetBar.presetBox.isPopupActive()) << "the list stays shut";
    }
}
} // namespace kavorex
