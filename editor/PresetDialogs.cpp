#include "PresetDialogs.h"

#include "../io/NameText.h"
#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
void PresetDialogs::showNewBankDialog()
{
    auto* dialog = new juce::AlertWindow ("NEW BANK", "Name of the new bank:", juce::MessageBoxIconType::NoIcon,
                                          &view.dialogs.owner());
    dialog->addTextEditor ("name", "User Bank", "Name:");
    dialog->addButton ("CREATE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    view.dialogs.openDialog (dialog, [this, dialog] (int result) {
        if (result == 1)
            view.processor.presets().newBank (cleanName (dialog->getTextEditorContents ("name")));
    });
}

void PresetDialogs::showSaveDialog (bool rename)
{
    auto& manager = view.processor.presets();
    const auto& bank = manager.currentBankRef();
    const juce::String title = rename ? "RENAME PRESET" : "SAVE PRESET";
    const juce::String message =
        rename          ? juce::String ("New name and category:")
        : bank.readOnly ? juce::String ("The Factory bank is read-only - the preset will be stored in a user bank.")
                        : "Preset will be added to bank \"" + bank.name + "\".";

    auto* dialog = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    dialog->addTextEditor ("name", manager.getCurrentPresetName(), "Name:");
    const auto categories = PresetManager::getCategories();
    dialog->addComboBox ("category", categories, "Category:");
    const int position = categories.indexOf (manager.getCurrentPresetCategory());
    dialog->getComboBoxComponent ("category")
        ->setSelectedItemIndex (juce::jmax (0, position), juce::dontSendNotification);
    dialog->addButton (rename ? "RENAME" : "SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    view.dialogs.openDialog (dialog, [this, dialog, rename] (int result) {
        if (result == 1)
            finishSaveDialog (rename, cleanName (dialog->getTextEditorContents ("name")),
                              dialog->getComboBoxComponent ("category")->getText());
    });
}

void PresetDialogs::finishSaveDialog (bool rename, const juce::String& name, const juce::String& category)
{
    if (name.isEmpty())
        return;
    auto& manager = view.processor.presets();
    const bool ok = rename ? manager.renamePreset (name, category) : manager.savePresetAs (name, category);
    if (! ok)
        ViewDialogs::showWarning ("Could not write the bank file.");
    // The saved sound stays in sight: a filter that hides its category shows it.
    if (ok && manager.filter() != "All" && manager.filter() != category)
    {
        manager.setFilter (category);
        manager.sendChangeMessage();
    }
}

void PresetDialogs::showImportChooser()
{
    view.dialogs.chooseFile ("Import Kavorex bank", PresetManager::getDataFolder(), "*.kvbank", false,
                             [this] (const juce::File& file) { importChosenFile (file); });
}

// Whatever kept the file from being read (not a bank, damaged, too large),
// the user gets the one answer the bank menu has always given.
void PresetDialogs::importChosenFile (const juce::File& file)
{
    if (! view.processor.presets().importBank (file))
        ViewDialogs::showWarning ("This is not a Kavorex bank.");
}

void PresetDialogs::showExportChooser()
{
    // Exports go where the user keeps documents, not into the program's own folder.
    const auto suggested =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile (safeFileName (view.processor.presets().currentBankRef().name, "Bank") + ".kvbank");
    view.dialogs.chooseFile ("Export Kavorex bank", suggested, "*.kvbank", true,
                             [this] (const juce::File& file) { exportChosenFile (file); });
}

void PresetDialogs::exportChosenFile (const juce::File& file)
{
    // A user who picked a place must learn when nothing was written there.
    if (! view.processor.presets().exportBank (file.withFileExtension (".kvbank")))
        ViewDialogs::showWarning ("Could not write the bank file.");
}
} // namespace kavorex
