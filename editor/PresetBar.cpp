#include "MainView.h"

#include "../plugin/KavorexProcessor.h"

#include <algorithm>

namespace
{
constexpr int kFavouritesId = 1000; // after the categories, whose ids follow their order
} // namespace

void MainView::connectPresetBar()
{
    bankBox.onChange = [this] {
        if (! updatingPresetBar && bankBox.getSelectedId() > 0)
            processor.presets().selectBank (bankBox.getSelectedId() - 1);
    };
    categoryBox.onChange = [this] { categoryChanged(); };
    // The open list is a window of its own, which takes the keys while it shows.
    presetBox.onListShown = [this] {
        if (auto* list = juce::Component::getCurrentlyModalComponent(); list != nullptr && ! isParentOf (list))
            list->addKeyListener (&presetTypeAhead);
    };
    presetBox.onContextMenu = [this] { showPresetContextMenu(); };
    presetBox.onChange = [this] {
        if (! updatingPresetBar && presetBox.getSelectedId() > 0)
            processor.presets().loadPreset (presetBox.getSelectedId() - 1);
    };
    prevButton.onClick = [this] { processor.stepSound (-1); };
    nextButton.onClick = [this] { processor.stepSound (+1); };
    saveButton.onClick = [this] { showSaveDialog (false); };
    bankButton.onClick = [this] { showBankMenu(); };
    kitButton.onClick = [this] { showKitMenu(); };
    starButton.onClick = [this] {
        auto& manager = processor.presets();
        const int preset = processor.soundPreset();
        manager.setFavourite (preset, ! manager.isFavourite (preset));
    };
    optionsButton.onClick = [this] { showOptionsMenu(); };
    aboutButton.onClick = [this] {
        aboutOverlay.setVisible (true);
        aboutOverlay.toFront (false);
    };
}

void MainView::refreshPresetBar()
{
    // The selectors' change callbacks ignore what the refill itself selects.
    const juce::ScopedValueSetter<bool> refilling (updatingPresetBar, true);
    auto& manager = processor.presets();
    if (manager.banks().empty())
        return;

    bankBox.clear (juce::dontSendNotification);
    for (size_t i = 0; i < manager.banks().size(); ++i)
        bankBox.addItem (manager.banks()[i].name, static_cast<int> (i) + 1);
    bankBox.setSelectedId (manager.currentBank() + 1, juce::dontSendNotification);

    const auto categories = PresetManager::getCategories();
    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItem ("All", 1);
    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 2);
    categoryBox.addSeparator();
    categoryBox.addItem (PresetManager::kFavouritesFilter, kFavouritesId);
    const int filterIndex = categories.indexOf (manager.filter()); // exact, case-sensitive
    categoryBox.setSelectedId (manager.filter() == PresetManager::kFavouritesFilter ? kFavouritesId
                               : filterIndex >= 0                                 ? filterIndex + 2
                                                                                  : 1,
                               juce::dontSendNotification);
    showStar();

    presetBox.clear (juce::dontSendNotification);
    const auto& presets = manager.currentBankRef().presets;
    const auto shown = manager.getFilteredIndices();
    auto add = [&] (int index) { presetBox.addItem (presets[(size_t) index].name, index + 1); };

    if (manager.filter() == "All")
    {
        // Grouped under the category headings in their fixed order; presets of
        // a category outside the list come last, without a heading.
        for (const auto& category : categories)
        {
            bool headed = false;
            for (int index : shown)
                if (presets[(size_t) index].category == category)
                {
                    if (! std::exchange (headed, true))
                        presetBox.addSectionHeading (category);
                    add (index);
                }
        }
        // Presets of a category the list does not know come last, under a heading of their own.
        bool otherHeaded = false;
        for (int index : shown)
            if (! categories.contains (presets[(size_t) index].category))
            {
                if (! std::exchange (otherHeaded, true))
                    presetBox.addSectionHeading ("Other");
                add (index);
            }
    }
    else
    {
        for (int index : shown)
            add (index);
    }

    showCurrentPresetName();
    showPadNameInPresetBar();
}

// The current preset in the box, its name carrying a trailing " *" once the
// sound is edited, until it is saved or another sound is loaded.
void MainView::showCurrentPresetName()
{
    const auto& manager = processor.presets();
    shownEdited = manager.soundEdited() && ! processor.kit().kitMode();
    if (shownEdited)
        presetBox.setText (manager.getCurrentPresetName() + " *", juce::dontSendNotification);
    else if (manager.currentPreset() < 0)
        presetBox.setText (manager.getCurrentPresetName(), juce::dontSendNotification);
    else
        presetBox.setSelectedId (manager.currentPreset() + 1, juce::dontSendNotification);
}

// The star of the sound being edited: in kit mode the selected pad's preset.
void MainView::showStar()
{
    starButton.setToggleState (processor.presets().isFavourite (processor.soundPreset()), juce::dontSendNotification);
}

void MainView::showEditedMark()
{
    if (shownEdited != (processor.presets().soundEdited() && ! processor.kit().kitMode()))
        showCurrentPresetName();
}

void MainView::openPresetSearch (const juce::String& text)
{
    presetSearch.open (presetBox.getBounds(), text);
}

void MainView::typeIntoPresetSearch (const juce::String& text)
{
    if (! presetBox.isPopupActive() && pendingSearchText.isEmpty())
    {
        openPresetSearch (text);
        return;
    }
    // The list's window gives the keyboard back as it goes: the search takes it after that.
    const bool opening = pendingSearchText.isNotEmpty();
    pendingSearchText += text;
    if (opening)
        return;
    presetBox.hidePopup();
    juce::Component::SafePointer<MainView> safe (this);
    juce::MessageManager::callAsync ([safe] {
        if (safe != nullptr)
            safe->openPresetSearch (std::exchange (safe->pendingSearchText, {}));
    });
}

void MainView::PresetBox::showPopup()
{
    juce::ComboBox::showPopup();
    if (onListShown != nullptr)
        onListShown();
}

void MainView::PresetBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && onContextMenu != nullptr)
        onContextMenu();
    else
        juce::ComboBox::mouseDown (e);
}

namespace
{
constexpr int kFirstSoundWithEffectsItem = 1;
} // namespace

juce::PopupMenu MainView::buildPresetContextMenu()
{
    const int pad = processor.kit().selectedPad();
    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);
    menu.addSectionHeader ("LOAD WITH EFFECTS ONTO PAD " + juce::String (pad + 1));
    const auto sounds = buildSoundMenu (kFirstSoundWithEffectsItem);
    for (juce::PopupMenu::MenuItemIterator it (sounds); it.next();)
        menu.addItem (it.getItem());
    return menu;
}

void MainView::showPresetContextMenu()
{
    // Kit off, every preset loads with its effects already.
    if (! processor.kit().kitMode())
        return;
    showMenuFor (buildPresetContextMenu(), presetBox, [this] (int result) { handlePresetContextResult (result); });
}

void MainView::handlePresetContextResult (int result)
{
    const int index = result - kFirstSoundWithEffectsItem;
    if (index < 0 || index >= static_cast<int> (processor.presets().currentBankRef().presets.size()))
        return;
    processor.loadSoundOntoPad (processor.kit().selectedPad(), index, true);
    syncKit();
}

void MainView::categoryChanged()
{
    if (updatingPresetBar)
        return;

    auto& manager = processor.presets();
    manager.setFilter (categoryBox.getText());
    manager.sendChangeMessage();

    // The current preset always belongs to the shown category, when it has any preset.
    const auto shown = manager.getFilteredIndices();
    if (! shown.empty() && std::find (shown.begin(), shown.end(), processor.soundPreset()) == shown.end())
        manager.loadPreset (shown.front());

    refreshPresetBar();
}
