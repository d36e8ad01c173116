#include "MainView.h"

#include "../plugin/KavorexProcessor.h"

#include <algorithm>

void MainView::connectPresetBar()
{
    bankBox.onChange = [this] {
        if (! updatingPresetBar && bankBox.getSelectedId() > 0)
            loadAsEdit ([this] { processor.presets().selectBank (bankBox.getSelectedId() - 1); });
    };
    categoryBox.onChange = [this] { categoryChanged(); };
    presetBox.onChange = [this] {
        if (! updatingPresetBar && presetBox.getSelectedId() > 0)
            loadAsEdit ([this] { processor.presets().loadPreset (presetBox.getSelectedId() - 1); });
    };
    prevButton.onClick = [this] { loadAsEdit ([this] { processor.presets().stepPreset (-1); }); };
    nextButton.onClick = [this] { loadAsEdit ([this] { processor.presets().stepPreset (+1); }); };
    saveButton.onClick = [this] { showSaveDialog (false); };
    bankButton.onClick = [this] { showBankMenu(); };
    kitButton.onClick = [this] { showKitMenu(); };
    optionsButton.onClick = [this] { showOptionsMenu(); };
    aboutButton.onClick = [this] {
        aboutOverlay.setVisible (true);
        aboutOverlay.toFront (false);
    };
}

// A preset load is one undo step, named after the sound it reached.
void MainView::loadAsEdit (const std::function<void()>& load)
{
    auto& history = processor.history();
    const EditHistory::ScopedEdit edit (history, "Load");
    load();
    history.setEditName ("Load " + processor.presets().getCurrentPresetName());
}

void MainView::refreshPresetBar()
{
    // The selectors' change callbacks ignore what the refill itself selects.
    const juce::ScopedValueSetter<bool> refilling (updatingPresetBar, true);
    auto& manager = processor.presets();
    if (manager.banks.empty())
        return;

    bankBox.clear (juce::dontSendNotification);
    for (size_t i = 0; i < manager.banks.size(); ++i)
        bankBox.addItem (manager.banks[i].name, static_cast<int> (i) + 1);
    bankBox.setSelectedId (manager.currentBank + 1, juce::dontSendNotification);

    const auto categories = PresetManager::getCategories();
    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItem ("All", 1);
    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 2);
    const int filterIndex = categories.indexOf (manager.filter); // exact, case-sensitive
    categoryBox.setSelectedId (filterIndex >= 0 ? filterIndex + 2 : 1, juce::dontSendNotification);

    presetBox.clear (juce::dontSendNotification);
    const auto& presets = manager.currentBankRef().presets;
    const auto shown = manager.getFilteredIndices();
    auto add = [&] (int index) { presetBox.addItem (presets[(size_t) index].name, index + 1); };

    if (manager.filter == "All")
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
        for (int index : shown)
            if (! categories.contains (presets[(size_t) index].category))
                add (index);
    }
    else
    {
        for (int index : shown)
            add (index);
    }

    if (manager.currentPreset < 0)
        presetBox.setText (manager.getCurrentPresetName(), juce::dontSendNotification);
    else
        presetBox.setSelectedId (manager.currentPreset + 1, juce::dontSendNotification);
    showPadNameInPresetBar();
}

void MainView::categoryChanged()
{
    if (updatingPresetBar)
        return;

    auto& manager = processor.presets();
    manager.filter = categoryBox.getText();
    manager.sendChangeMessage();

    // The current preset always belongs to the shown category, when it has any preset.
    const auto shown = manager.getFilteredIndices();
    if (! shown.empty() && std::find (shown.begin(), shown.end(), manager.currentPreset) == shown.end())
        loadAsEdit ([&manager, first = shown.front()] { manager.loadPreset (first); });

    refreshPresetBar();
}
