#include "MainView.h"

#include "LiveSourceOf.h"

#include <cmath>

namespace kavorex
{
MainView::MainView (KavorexProcessor& p, bool modern)
    : isModern (modern), activeLook (modern ? static_cast<juce::LookAndFeel*> (&modernLook)
                                            : static_cast<juce::LookAndFeel*> (&retroLook)),
      processor (p), menus (*this, *activeLook), dialogs (*this, *activeLook), presetDialogs (context()),
      bankMenu (context(), presetDialogs), optionsMenu (context(), modern, { onScaleChanged, onSkinChanged }),
      kitMenu (context()), padMenu (context()), learnMenu (context(), *this), hitDrag (p, *this),
      presetBar (context(),
                 { [this] { presetDialogs.showSaveDialog (false); }, [this] { bankMenu.show (presetBar.bankButton); },
                   [this] { kitMenu.show (presetBar.kitButton); },
                   [this] { optionsMenu.show (presetBar.optionsButton); },
                   [this] {
                       aboutOverlay.setVisible (true);
                       aboutOverlay.toFront (false);
                   },
                   [this] (const juce::String& text) { openPresetSearch (text); } }),
      keyboard (p.keyboard(), juce::MidiKeyboardComponent::horizontalKeyboard), hexPad (p.keyboard()),
      presetSearch (p.presets()), padStrip (p.parameters(), p.keyboard(), p.monitor())
{
    setLookAndFeel (activeLook);
    setOpaque (true);
    setWantsKeyboardFocus (true); // undo and redo keys
    addAndMakeVisible (backdrop); // first, so that every other child lies above it

    addAndMakeVisible (presetBar);

    if (isModern)
    {
        envelopeView = std::make_unique<EnvelopeView> (liveSourceOf (processor));
        filterView = std::make_unique<FilterView> (liveSourceOf (processor));
        flowView = std::make_unique<FlowView> (liveSourceOf (processor));
        addAndMakeVisible (*envelopeView);
        addAndMakeVisible (*filterView);
        addAndMakeVisible (*flowView);

        for (auto* tab : { &synthTab, &fxTab })
        {
            tab->setClickingTogglesState (false);
            addAndMakeVisible (*tab);
        }
        synthTab.onClick = [this] { setPage (1); };
        fxTab.onClick = [this] { setPage (2); };
        synthTab.setTooltip ("Voice: tone, bend, click, noise, filter, envelope");
        fxTab.setTooltip ("Equalizer, compressor / maximizer, reverb, output");
        buildModern();
    }
    else
    {
        buildPanels();
    }

    addAndMakeVisible (pitchWheelControl);
    addAndMakeVisible (modWheelControl);
    pitchWheelControl.onChange = [this] (float v) { processor.setPitchWheel (v); };
    modWheelControl.onChange = [this] (float v) { processor.setModWheel (v); };

    setUpKeyboard();
    addAndMakeVisible (keyboard);
    addAndMakeVisible (hexPad);
    addChildComponent (padStrip);
    addChildComponent (padsTab);
    addChildComponent (keysTab);
    connectPadStrip();
    addChildComponent (presetSearch);
    presetSearch.onChoose = [this] (int index) { processor.presets().loadPreset (index); };
    addChildComponent (aboutOverlay);

    processor.presets().addChangeListener (this);
    presetBar.refresh();

    if (isModern)
        setPage (1);

    learnMenu.connect();
    syncKit();
    setSize (kBaseWidth, kBaseHeight);
    startTimerHz (30);
}

MainView::~MainView()
{
    stopTimer();
    processor.presets().removeChangeListener (this);

    // An open dialog ends with result 0, which its callback ignores.
    dialogs.closeAll();
    menus.dismiss();

    setLookAndFeel (nullptr);
    dialogs.closeChooser();
    envelopeView.reset();
    filterView.reset();
    flowView.reset();
}

ViewContext MainView::context()
{
    return { processor, menus, dialogs, [this] { syncKit(); } };
}

void MainView::setUpKeyboard()
{
    keyboard.setAvailableRange (24, 96);
    keyboard.setLowestVisibleKey (24);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setOctaveForMiddleC (4);
    keyboard.setVelocity (0.85f, true);

    using K = juce::MidiKeyboardComponent;
    struct KeyboardColour
    {
        int id;
        juce::uint32 retro, modern;
    };
    static constexpr KeyboardColour colours[] = {
        { K::whiteNoteColourId, 0xffe9e4da, 0xffd7dbe2 },
        { K::blackNoteColourId, 0xff141416, 0xff17191d },
        { K::keySeparatorLineColourId, 0xff3a3a40, 0xff9aa0aa },
        { K::keyDownOverlayColourId, 0xffe0242e, 0xff35d0ba },
        { K::mouseOverKeyOverlayColourId, 0x59ffb43a, 0x4035d0ba }, // alpha 0.35 and 0.25
        { K::shadowColourId, 0x66000000, 0x33000000 },
        { K::upDownButtonBackgroundColourId, 0xff18181d, 0xff18181d },
        { K::textLabelColourId, 0xff6a6a70, 0xff7d838d },
    };
    for (const auto& c : colours)
        keyboard.setColour (c.id, juce::Colour (isModern ? c.modern : c.retro));
}

void MainView::resized()
{
    placeFixedComponents();
    layoutGroups();
    aboutOverlay.setBounds (getLocalBounds());
    backdrop.setBounds (getLocalBounds());
}

void MainView::placeFixedComponents()
{
    struct Place
    {
        juce::Component* component;
        juce::Rectangle<int> retro, modern;
    };
    const Place bar[] = {
        { &presetBar.bankBox, { 404, 20, 120, 26 }, { 262, 14, 120, 28 } },
        { &presetBar.categoryBox, { 530, 20, 86, 26 }, { 388, 14, 92, 28 } },
        { &presetBar.prevButton, { 622, 20, 26, 26 }, { 486, 14, 28, 28 } },
        { &presetBar.presetBox, { 650, 20, 164, 26 }, { 517, 14, 192, 28 } },
        { &presetBar.starButton, { 816, 20, 24, 26 }, { 711, 14, 26, 28 } },
        { &presetBar.nextButton, { 842, 20, 26, 26 }, { 740, 14, 28, 28 } },
        { &presetBar.saveButton, { 874, 20, 58, 26 }, { 776, 14, 60, 28 } },
        { &presetBar.bankButton, { 936, 20, 58, 26 }, { 840, 14, 60, 28 } },
        { &presetBar.kitButton, { 998, 20, 54, 26 }, { 904, 14, 60, 28 } },
        { &presetBar.optionsButton, { 1060, 20, 86, 26 }, { 1066, 14, 84, 28 } },
        { &presetBar.aboutButton, { 1152, 20, 76, 26 }, { 1156, 14, 70, 28 } },
        // The bottom strip: 8 below the last Retro row down to y 792.
        { &pitchWheelControl, { 8, 688, 38, 104 }, { 12, 716, 34, 74 } },
        { &modWheelControl, { 46, 688, 38, 104 }, { 50, 716, 34, 74 } },
        { &hexPad, { 1138, 688, 92, 104 }, { 1148, 716, 80, 74 } },
    };
    for (const auto& place : bar)
        place.component->setBounds (isModern ? place.modern : place.retro);
    presetBar.setBounds (0, 0, kBaseWidth, kPresetBarHeight);
    placeBottomStrip();

    if (isModern)
    {
        envelopeView->setBounds (12, 58, 560, 214);
        filterView->setBounds (580, 58, 300, 214);
        flowView->setBounds (888, 58, 340, 214);
        synthTab.setBounds (12, 282, 96, 28);
        fxTab.setBounds (112, 282, 96, 28);
    }
}

// The keyboard, or in kit mode the pads or the keyboard behind the PADS and KEYS switches.
void MainView::placeBottomStrip()
{
    const bool kit = processor.kit().kitMode();
    auto area = isModern ? juce::Rectangle<int> (94, 716, 1044, 74) : juce::Rectangle<int> (92, 688, 1036, 104);
    padsTab.setVisible (kit);
    keysTab.setVisible (kit);
    padStrip.setVisible (kit && ! keysInKitMode);
    keyboard.setVisible (! kit || keysInKitMode);
    if (kit)
    {
        // Wide enough for the skin's button type to spell "PADS" and "KEYS".
        auto switches = area.removeFromLeft (isModern ? 40 : 50);
        area.removeFromLeft (6);
        padsTab.setBounds (switches.removeFromTop ((switches.getHeight() - 4) / 2));
        switches.removeFromTop (4);
        keysTab.setBounds (switches);
        padsTab.setToggleState (! keysInKitMode, juce::dontSendNotification);
        keysTab.setToggleState (keysInKitMode, juce::dontSendNotification);
    }
    keyboard.setBounds (area);
    padStrip.setBounds (area);
    // 43 white keys from note 24 to note 96.
    keyboard.setKeyWidth (static_cast<float> (keyboard.getWidth()) / 43.0f);
}

void MainView::layoutGroups()
{
    if (isModern)
    {
        // SYNTH (groups 0-2) and FX (groups 3-4) share the area under the tabs.
        const juce::Rectangle<int> areas[kGroupCount] = {
            { 12, 318, 1216, 124 }, { 12, 450, 1216, 124 }, { 12, 582, 1216, 124 },
            { 12, 318, 1216, 222 }, { 12, 548, 1216, 154 },
        };
        for (int g = 0; g < kGroupCount; ++g)
            layoutGroup (groups[(size_t) g], areas[g]);
        return;
    }

    static constexpr int heights[kGroupCount] = { 106, 106, 106, 148, 106 };
    int y = 84;
    for (int g = 0; g < kGroupCount; ++g)
    {
        layoutGroup (groups[(size_t) g], { 8, y, 1224, heights[g] });
        y += heights[g] + 6;
    }
}

void MainView::openPresetSearch (const juce::String& text)
{
    presetSearch.open (getLocalArea (&presetBar, presetBar.presetBox.getBounds()), text);
}

void MainView::changeListenerCallback (juce::ChangeBroadcaster*)
{
    presetBar.refresh();
}

void MainView::timerCallback()
{
    processor.history().recordLearntNote(); // a note a pad learnt from MIDI becomes its undo step
    processor.showHostNotesOnKeyboard();
    syncKit();
    presetBar.showEditedMark();
    learnMenu.showHint();
    if (padStrip.isVisible())
        padStrip.tick (VizBase::now());

    if (isModern)
        for (auto* viz : { static_cast<VizBase*> (envelopeView.get()), static_cast<VizBase*> (filterView.get()),
                           static_cast<VizBase*> (flowView.get()) })
            viz->tick();

    for (auto* meter : grMeters)
        meter->poll();

    // Wheel moves that arrive as MIDI show on screen, unless the user holds the wheel.
    const auto& settings = processor.engineSettings();
    const std::pair<Wheel*, const std::atomic<float>*> wheels[] = { { &pitchWheelControl, &settings.pitchWheel },
                                                                    { &modWheelControl, &settings.modWheel } };
    for (auto [wheel, source] : wheels)
    {
        const float v = source->load();
        if (! wheel->dragging && std::abs (v - wheel->value) > 0.0001f)
        {
            wheel->value = v;
            wheel->repaint();
        }
    }
}
} // namespace kavorex
