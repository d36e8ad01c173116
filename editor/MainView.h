#pragma once

#include "AboutOverlay.h"
#include "BankMenu.h"
#include "HitDragOut.h"
#include "KitMenu.h"
#include "LearnMenu.h"
#include "OptionsMenu.h"
#include "PadMenu.h"
#include "PresetBar.h"
#include "PresetDialogs.h"
#include "../skin/LookAndFeel80s.h"
#include "../skin/LookAndFeelModern.h"
#include "PresetSearch.h"
#include "ViewBackdrop.h"
#include "../controls/EnvelopeView.h"
#include "../controls/FilterView.h"
#include "../controls/FlowView.h"
#include "../controls/GrMeter.h"
#include "../controls/HexPad.h"
#include "../controls/PadStrip.h"
#include "../controls/StarButton.h"
#include "../controls/Wheel.h"
#include "../params/ParamTable.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kavorex
{
class Choice;
class KavorexProcessor;
class Knob;

// A control placed in a section, with its share of the section's width.
struct SectionItem
{
    juce::Component* component; // owned by the view's ownedControls
    int weight;
};

// One titled panel of controls.
struct Section
{
    juce::String title;
    juce::Colour accent;
    std::vector<SectionItem> items;
    juce::Rectangle<int> bounds;
    int page = 0; // 0 on every page, 1 SYNTH, 2 FX (Modern skin)
};

// The whole user interface at its design size of 1240 x 800: preset bar,
// panels of controls, wheels, keyboard, pad, the Modern skin's live views and
// the about overlay. The window scales it with a transform, so the layout is
// computed once. Each skin builds the view differently, so a skin change
// replaces the whole view.
class MainView : public juce::Component, public juce::ChangeListener, public juce::Timer
{
public:
    static constexpr int kBaseWidth = 1240;
    static constexpr int kBaseHeight = 800;
    static constexpr int kGroupCount = 5;
    static constexpr int kPresetBarHeight = 56; // the bar's controls, above the panels and the Modern views

    MainView (KavorexProcessor& processor, bool modern);
    ~MainView() override;

    void resized() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    // Sections (MainViewSections.cpp).
    void buildPanels();
    void buildModern();
    void layoutGroup (std::vector<Section>& group, juce::Rectangle<int> area);
    void layoutSection (Section& section);
    void setPage (int page);

    // Opens the preset search under the preset box with the text typed so far.
    void openPresetSearch (const juce::String& text);

    // Keys (MainViewKeys.cpp). Undo and redo: Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y;
    // also in the options menu. Ctrl+F: the preset search.
    bool keyPressed (const juce::KeyPress& key) override;
    void undo();
    void redo();

    // Kits (MainViewKit.cpp): follows the processor's kit (mode, names, notes,
    // outputs, the selected pad) on every tick, and binds the sound's controls
    // and views to the selected pad.
    void syncKit();
    void showPad (int pad);
    int shownPad() const noexcept { return boundPad; }
    void showKeysInKitMode (bool keys);
    std::array<PadFace, kNumPads> padFaces() const;

    // Where kit mode shows the kit's name: beside KIT (Modern), above it (Retro).
    juce::Rectangle<int> kitNameArea() const;

    std::function<void()> onScaleChanged, onSkinChanged;

    LookAndFeel80s retroLook;
    LookAndFeelModern modernLook;
    const bool isModern;
    juce::LookAndFeel* activeLook;
    KavorexProcessor& processor;

    // The view's menus and dialogs, each with what it keeps; they reach the view only through a ViewContext.
    ViewMenus menus;
    ViewDialogs dialogs;
    PresetDialogs presetDialogs;
    BankMenu bankMenu;
    OptionsMenu optionsMenu;
    KitMenu kitMenu;
    PadMenu padMenu;
    LearnMenu learnMenu;
    HitDragOut hitDrag;

    ViewBackdrop backdrop { [this] (juce::Graphics& g) { paintBackground (g); } };
    std::array<std::vector<Section>, kGroupCount> groups;
    std::vector<std::unique_ptr<juce::Component>> ownedControls;
    std::vector<GrMeter*> grMeters;

    PresetBar presetBar;
    Wheel pitchWheelControl { "PITCH", true };
    Wheel modWheelControl { "MOD", false };
    juce::MidiKeyboardComponent keyboard;
    HexPad hexPad;
    PresetSearch presetSearch;
    PadStrip padStrip;
    juce::TextButton padsTab { "PADS" }, keysTab { "KEYS" };
    AboutOverlay aboutOverlay;
    juce::TooltipWindow tooltipWindow { this, 700 };
    int currentPage = 1;
    juce::TextButton synthTab { "SYNTH" }, fxTab { "FX" };
    std::unique_ptr<EnvelopeView> envelopeView;
    std::unique_ptr<FilterView> filterView;
    std::unique_ptr<FlowView> flowView;

private:
    ViewContext context();
    void setUpKeyboard();
    void placeFixedComponents();
    void placeBottomStrip();
    void connectPadStrip();

    // What the kit looked like at the last sync.
    bool shownKitMode = false, keysInKitMode = false;
    int boundPad = 0;
    // The controls of the sound's rows, rebound when another pad is shown.
    std::vector<Knob*> soundKnobs;
    std::vector<std::pair<Choice*, int>> soundChoices;
    void layoutGroups();

    // Section builders: each control becomes a visible child owned by the view.
    SectionItem knob (ParamIndex index, juce::Colour colour, int weight = 62);
    SectionItem choice (ParamIndex index, int weight);
    SectionItem led (ParamIndex index);
    template <typename ControlType>
    ControlType& own (std::unique_ptr<ControlType> control);
    // Groups 0-2, the voice: the same controls in both skins under the skin's titles and accents.
    struct SectionStyle
    {
        const char* title;
        juce::uint32 accent;
    };
    void addVoiceSections (const SectionStyle (&style)[9], int page);
    void buildEqualizer (Section& section, int graphWeight, int controlsWeight);
    void buildDynamics (Section& section, int knobWeight, juce::Colour limiterColour);
    // Groups 3 and 4, the effects: the same controls in both skins, with the
    // skin's titles, accents and proportions.
    struct EffectSectionStyle
    {
        SectionStyle equalizer, dynamics, reverb, output;
        int eqGraphWeight, eqControlsWeight, dynamicsKnobWeight;
        juce::uint32 limiterColour, masterVolColour;
    };
    void addEffectSections (const EffectSectionStyle& style, int page);

    // Painting (MainViewPaint.cpp).
    void paintBackground (juce::Graphics&);
    void paintRetro (juce::Graphics&);
    void paintModern (juce::Graphics&);
    void paintRetroPanel (juce::Graphics&, const Section&) const;
    void paintModernPanel (juce::Graphics&, const Section&) const;
    void paintKitName (juce::Graphics&);
    juce::String paintedKitName; // the kit's name as the backdrop last showed it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
} // namespace kavorex
