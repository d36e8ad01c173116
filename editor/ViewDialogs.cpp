#include "ViewDialogs.h"

namespace kavorex
{
ViewDialogs::ViewDialogs (juce::Component& v, juce::LookAndFeel& l) : view (v), look (l) {}

ViewDialogs::~ViewDialogs()
{
    closeAll();
    fileChooser.reset();
}

std::vector<juce::AlertWindow*> ViewDialogs::openDialogs() const
{
    std::vector<juce::AlertWindow*> dialogs;
    for (auto* child : view.getChildren())
        if (auto* dialog = dynamic_cast<juce::AlertWindow*> (child))
            dialogs.push_back (dialog);
    return dialogs;
}

void ViewDialogs::closeAll()
{
    // The view deletes them here: the modal manager gives up deleting a dialog
    // whose parent is destroyed, so it would otherwise be left behind.
    for (auto* dialog : openDialogs())
    {
        dialog->setLookAndFeel (nullptr);
        dialog->exitModalState (0);
        delete dialog;
    }
}

void ViewDialogs::showWarning (const juce::String& text)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Kavorex", text);
}

void ViewDialogs::showMessage (const juce::String& title, const juce::String& text)
{
    auto* dialog = new juce::AlertWindow (title, text, juce::MessageBoxIconType::NoIcon, &view);
    dialog->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->setEscapeKeyCancels (true);
    openDialog (dialog, [] (int) {});
}

void ViewDialogs::addNameField (juce::AlertWindow& dialog, const juce::String& text, int maxLength)
{
    dialog.addTextEditor ("name", text.substring (0, maxLength), "Name:");
    // The field holds what will be stored: a longer name or paste stops at the
    // limit in sight, where the dialog's message says it does.
    dialog.getTextEditor ("name")->setInputRestrictions (maxLength);
}

juce::String ViewDialogs::upToCharacters (int maxLength)
{
    return "up to " + juce::String (maxLength) + " characters";
}

// The dialog lives as a child of the view, centred on it and modal; the modal
// manager deletes it when it is dismissed. Its answer arrives later: by then the
// view may be gone, and then nobody hears it.
void ViewDialogs::openDialog (juce::AlertWindow* dialog, std::function<void (int)> onResult)
{
    dialog->setLookAndFeel (&look);
    juce::Component::SafePointer<juce::Component> safe (&view);
    auto answered = [safe, onResult = std::move (onResult)] (int result) {
        if (safe != nullptr)
            onResult (result);
    };
    view.addAndMakeVisible (dialog);
    dialog->setCentrePosition (view.getLocalBounds().getCentre());
    dialog->enterModalState (true, juce::ModalCallbackFunction::create (std::move (answered)), true);
    focusNameField (*dialog);
}

void ViewDialogs::focusNameField (juce::AlertWindow& dialog)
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

ViewDialogs::FocusKeeper::FocusKeeper (ViewDialogs& d) : dialogs (d)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ViewDialogs::FocusKeeper::~FocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void ViewDialogs::FocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr || ! dialogs.view.isParentOf (focused))
        return;
    for (auto* dialog : dialogs.openDialogs())
        if (dialog->isCurrentlyModal() && dialog != focused && ! dialog->isParentOf (focused))
        {
            focusNameField (*dialog);
            return;
        }
}

void ViewDialogs::confirmDeletion (const juce::String& what, std::function<bool (bool forGood)> remove)
{
    auto* dialog = new juce::AlertWindow ("DELETE", "Delete " + what + "?", juce::MessageBoxIconType::NoIcon, &view);
    dialog->addButton ("DELETE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    openDialog (dialog, [this, what, remove] (int result) {
        if (result != 1 || remove (false))
            return;
        // The desktop's trash could not take the file: nothing is gone yet.
        auto* forGood = new juce::AlertWindow (
            "DELETE", "The desktop's trash cannot take " + what + ". Delete it for good? This cannot be undone.",
            juce::MessageBoxIconType::NoIcon, &view);
        forGood->addButton ("DELETE FOR GOOD", 1);
        forGood->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        openDialog (forGood, [what, remove] (int answer) {
            if (answer == 1 && ! remove (true))
                showWarning ("Could not delete " + what + ".");
        });
    });
}

void ViewDialogs::chooseFile (const juce::String& title, const juce::File& start, const juce::String& pattern,
                              bool save, std::function<void (const juce::File&)> onChosen)
{
    using Browser = juce::FileBrowserComponent;
    fileChooser = std::make_unique<juce::FileChooser> (title, start, pattern);
    juce::Component::SafePointer<juce::Component> safe (&view);
    const int browserFlags = save ? Browser::saveMode | Browser::canSelectFiles | Browser::warnAboutOverwriting
                                  : Browser::openMode | Browser::canSelectFiles;
    fileChooser->launchAsync (
        browserFlags, [safe, save, onChosen = std::move (onChosen)] (const juce::FileChooser& chooser) {
            const auto file = chooser.getResult();
            if (safe != nullptr && (save ? file.getFullPathName().isNotEmpty() : file.existsAsFile()))
                onChosen (file);
        });
}

void ViewDialogs::chooseFolder (const juce::String& title, const juce::File& start,
                                std::function<void (const juce::File&)> onChosen)
{
    using Browser = juce::FileBrowserComponent;
    fileChooser = std::make_unique<juce::FileChooser> (title, start);
    juce::Component::SafePointer<juce::Component> safe (&view);
    fileChooser->launchAsync (Browser::openMode | Browser::canSelectDirectories,
                              [safe, onChosen = std::move (onChosen)] (const juce::FileChooser& chooser) {
                                  const auto folder = chooser.getResult();
                                  if (safe != nullptr && folder.isDirectory())
                                      onChosen (folder);
                              });
}
} // namespace kavorex
