#include "MainView.h"

#include "../io/NameText.h"
#include "../plugin/KavorexProcessor.h"

void MainView::showWarning (const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Kavorex", text);
}

void MainView::showMessage (const juce::String& title, const juce::String& text)
{
    auto* dialog = new juce::AlertWindow (title, text, juce::MessageBoxIconType::NoIcon, this);
    dialog->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->setEscapeKeyCancels (true);
    openDialog (dialog, [] (int) {});
}

void MainView::addNameField (juce::AlertWindow& dialog, const juce::String& text, int maxLength)
{
    dialog.addTextEditor ("name", text.substring (0, maxLength), "Name:");
    // The field holds what will be stored: a longer name or paste stops at the
    // limit in sight, where the dialog's message says it does.
    dialog.getTextEditor ("name")->setInputRestrictions (maxLength);
}

juce::String MainView::upToCharacters (int maxLength)
{
    return "up to " + juce::String (maxLength) + " characters";
}

// The dialog lives as a child of the view, centred on it and modal; the modal
// manager deletes it when it is dismissed.
void MainView::openDialog (juce::AlertWindow* dialog, std::function<void (int)> onResult)
{
    dialog->setLookAndFeel (activeLook);
    addAndMakeVisible (dialog);
    dialog->setCentrePosition (getLocalBounds().getCentre());
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (onResult)), true);
    focusNameField (*dialog);
}

void MainView::focusNameField (juce::AlertWindow& dialog)
{
    auto* name = dialog.getTextEditor ("name");
    if (name == nullptr)
    {
        dialog.grabKeyboardFocus();
        return;
    }
    name->setSelectAllWhenFocused (true);
    name->grabKeyboardFocus();
    name->selectAll();
}

MainView::DialogFocusKeeper::DialogFocusKeeper (MainView& v) : view (v)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

MainView::DialogFocusKeeper::~DialogFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void MainView::DialogFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || ! view.isParentOf (focused))
        return;
    for (auto* dialog : view.openDialogs())
        if (dialog->isCurrentlyModal() && dialog != focused && ! dialog->isParentOf (focused))
        {
            focusNameField (*dialog);
            return;
        }
}

void MainView::confirmDeletion (const juce::String& what, std::function<bool (bool forGood)> remove)
{
    auto* dialog = new juce::AlertWindow ("DELETE", "Delete " + what + "?", juce::MessageBoxIconType::NoIcon, this);
    dialog->addButton ("DELETE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, what, remove] (int result) {
        if (safe == nullptr || result != 1 || remove (false))
            return;
        // The desktop's trash could not take the file: nothing is gone yet.
        auto* forGood = new juce::AlertWindow (
            "DELETE", "The desktop's trash cannot take " + what + ". Delete it for good? This cannot be undone.",
            juce::MessageBoxIconType::NoIcon, safe.getComponent());
        forGood->addButton ("DELETE FOR GOOD", 1);
        forGood->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        safe->openDialog (forGood, [what, remove] (int answer) {
            if (answer == 1 && ! remove (true))
                showWarning ("Could not delete " + what + ".");
        });
    });
}

void MainView::showNewBankDialog()
{
    auto* dialog = new juce::AlertWindow ("NEW BANK", "Name of the new bank:", juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", "User Bank", "Name:");
    dialog->addButton ("CREATE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog] (int result) {
        if (safe != nullptr && result == 1)
            safe->processor.presets().newBank (cleanName (dialog->getTextEditorContents ("name")));
    });
}

void MainView::showSaveDialog (bool rename)
{
    auto& manager = processor.presets();
    const auto& bank = manager.currentBankRef();
    const juce::String title = rename ? "RENAME PRESET" : "SAVE PRESET";
    const juce::String message =
        rename          ? juce::String ("New name and category:")
        : bank.readOnly ? juce::String ("The Factory bank is read-only - the preset will be stored in a user bank.")
                        : "Preset will be added to bank \"" + bank.name + "\".";

    auto* dialog = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", manager.getCurrentPresetName(), "Name:");
    const auto categories = PresetManager::getCategories();
    dialog->addComboBox ("category", categories, "Category:");
    const int position = categories.indexOf (manager.getCurrentPresetCategory());
    dialog->getComboBoxComponent ("category")
        ->setSelectedItemIndex (juce::jmax (0, position), juce::dontSendNotification);
    dialog->addButton (rename ? "RENAME" : "SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog, rename] (int result) {
        if (safe != nullptr && result == 1)
            safe->finishSaveDialog (rename, cleanName (dialog->getTextEditorContents ("name")),
                                    dialog->getComboBoxComponent ("category")->getText());
    });
}

void MainView::finishSaveDialog (bool rename, const juce::String& name, const juce::String& category)
{
    if (name.isEmpty())
        return;
    auto& manager = processor.presets();
    const bool ok = rename ? manager.renamePreset (name, category) : manager.savePresetAs (name, category);
    if (! ok)
        showWarning ("Could not write the bank file.");
    // The saved sound stays in sight: a filter that hides its category shows it.
    if (ok && manager.filter() != "All" && manager.filter() != category)
    {
        manager.setFilter (category);
        manager.sendChangeMessage();
    }
}

// The file chooser opens without blocking; `onChosen` gets an existing file to
// open, or any named file to save to, unless the view is gone by then.
void MainView::chooseFile (const juce::String& title, const juce::File& start, const juce::String& pattern, bool save,
                           std::function<void (const juce::File&)> onChosen)
{
    using Browser = juce::FileBrowserComponent;
    fileChooser = std::make_unique<juce::FileChooser> (title, start, pattern);
    juce::Component::SafePointer<MainView> safe (this);
    const int browserFlags = save ? Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting
                                  : Browser::openMode | Browser::canSelectFiles;
    fileChooser->launchAsync (
        browserFlags, [safe, save, onChosen = std::move (onChosen)] (const juce::FileChooser& chooser) {
            const auto file = chooser.getResult();
            if (safe != nullptr && (save ? file.getFullPathName().isNotEmpty() : file.existsAsFile()))
                onChosen (file);
        });
}

void MainView::showImportChooser()
{
    chooseFile ("Import Kavorex bank", PresetManager::getDataFolder(), "*.kvbank", false,
                [this] (const juce::File& file) { importChosenFile (file); });
}

void MainView::importChosenFile (const juce::File& file)
{
    if (! processor.presets().importBank (file))
        showWarning ("This is not a Kavorex bank.");
}

void MainView::showExportChooser()
{
    // Exports go where the user keeps documents, not into the program's own folder.
    const auto suggested =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile (safeFileName (processor.presets().currentBankRef().name, "Bank") + ".kvbank");
    chooseFile ("Export Kavorex bank", suggested, "*.kvbank", true,
                [this] (const juce::File& file) { exportChosenFile (file); });
}

void MainView::exportChosenFile (const juce::File& file)
{
    // A user who picked a place must learn when nothing was written there.
    if (! processor.presets().exportBank (file.withFileExtension (".kvbank")))
        showWarning ("Could not write the bank file.");
}
