#pragma once

#include "AboutOverlay.h"
#include "../skin/LookAndFeel80s.h"
#include "../skin/LookAndFeelModern.h"
#include "ViewBackdrop.h"
#include "../controls/EnvelopeView.h"
#include "../controls/FilterView.h"
#include "../controls/FlowView.h"
#include "../controls/GrMeter.h"
#include "../controls/HexPad.h"
#include "../controls/Wheel.h"
#include "../params/ParamTable.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class KavorexProcessor;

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

    // Preset bar, menus and dialogs (PresetBar.cpp, MainViewMenus.cpp, MainViewDialogs.cpp).
    void refreshPresetBar();
    void categoryChanged();
    juce::PopupMenu buildBankMenu();
    juce::PopupMenu buildOptionsMenu();
    void showBankMenu();
    void showOptionsMenu();
    void handleBankMenuResult (int result);
    void handleOptionsMenuResult (int result);
    void showSaveDialog (bool rename);
    void showNewBankDialog();
    void showImportChooser();
    void showExportChooser();
    // What the choosers do with the picked file, apart so that it can be driven without a chooser.
    void importChosenFile (const juce::File& file);
    void exportChosenFile (const juce::File& file);
    void finishSaveDialog (bool rename, const juce::String& name, const juce::String& category);

    // The open dialogs among the view's children.
    std::vector<juce::AlertWindow*> openDialogs() const;

    std::function<void()> onScaleChanged, onSkinChanged;

    LookAndFeel80s retroLook;
    LookAndFeelModern modernLook;
    const bool isModern;
    juce::LookAndFeel* activeLook;
    KavorexProcessor& processor;

    ViewBackdrop backdrop { [this] (juce::Graphics& g) { paintBackground (g); } };
    std::array<std::vector<Section>, kGroupCount> groups;
    std::vector<std::unique_ptr<juce::Component>> ownedControls;
    std::vector<GrMeter*> grMeters;

    juce::ComboBox bankBox, categoryBox, presetBox;
    juce::TextButton prevButton { "<" }, nextButton { ">" }, saveButton { "SAVE" }, bankButton { "BANK" },
        optionsButton { "OPTIONS" }, aboutButton { "ABOUT" };
    Wheel pitchWheelControl { "PITCH", true };
    Wheel modWheelControl { "MOD", false };
    juce::MidiKeyboardComponent keyboard;
    HexPad hexPad;
    AboutOverlay aboutOverlay;
    juce::TooltipWindow tooltipWindow { this, 700 };
    bool updatingPresetBar = false;
    int currentPage = 1;
    juce::TextButton synthTab { "SYNTH" }, fxTab { "FX" };
    std::unique_ptr<EnvelopeView> envelopeView;
    std::unique_ptr<FilterView> filterView;
    std::unique_ptr<FlowView> flowView;
    std::unique_ptr<juce::FileChooser> fileChooser;
    bool menuOpen = false; // a bank or options menu drawn with this view's look-and-feel is showing

private:
    void connectPresetBar();
    void setUpKeyboard();
    void placeFixedComponents();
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainView)
};
