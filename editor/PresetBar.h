#pragma once

#include "ViewContext.h"

#include "../controls/StarButton.h"

namespace kavorex
{
// The preset bar: the bank, category and preset selectors, the step, save,
// bank, kit, options and about buttons and the favourite star. It lies over
// the view's top strip at the view's origin, so its controls stand where the
// view's backdrop draws their captions, and lets clicks beside them through.
class PresetBar : public juce::Component
{
public:
    // What the bar's buttons and typing ask of the view.
    struct Actions
    {
        std::function<void()> save, bankMenu, kitMenu, optionsMenu, about;
        std::function<void (const juce::String&)> search; // opens the preset search with the text typed
    };

    PresetBar (ViewContext context, Actions actions);
    ~PresetBar() override;

    // Refills the selectors from the preset manager.
    void refresh();
    void categoryChanged();
    // An edited sound's name carries " *"; shownEdited is what the box shows.
    void showCurrentPresetName();
    void showEditedMark();
    void showStar();
    // In kit mode the preset box names the sound of the selected pad.
    void showPadName();
    // Text typed on the preset box or into its open list: the list closes and
    // the search opens once it has gone, with everything typed meanwhile.
    void typeIntoSearch (const juce::String& text);
    // In kit mode, the preset box's right-click menu: a bank sound with its
    // effects (the master section) onto the selected pad, as one undo step.
    juce::PopupMenu buildContextMenu() const;
    void handleContextResult (int result);

    // The preset selector: typing into its open list searches, and a
    // right-click offers the kit's loads with effects.
    struct PresetBox : juce::ComboBox
    {
        std::function<void()> onListShown, onContextMenu;
        void showPopup() override;
        void mouseDown (const juce::MouseEvent&) override;
    };
    // Letters typed on the preset box open the search.
    struct TypeAhead : juce::KeyListener
    {
        explicit TypeAhead (PresetBar& b) : bar (b) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component*) override;
        PresetBar& bar;
    };

    juce::ComboBox bankBox, categoryBox;
    PresetBox presetBox;
    juce::TextButton prevButton { "<" }, nextButton { ">" }, saveButton { "SAVE" }, bankButton { "BANK" },
        kitButton { "KIT" }, optionsButton { "OPTIONS" }, aboutButton { "ABOUT" };
    StarButton starButton;
    TypeAhead typeAhead { *this };
    bool updating = false; // guard while the selectors are refilled
    bool shownEdited = false;

private:
    void connect();
    void showContextMenu();

    ViewContext view;
    Actions actions;
    juce::String pendingSearchText;
};
} // namespace kavorex
