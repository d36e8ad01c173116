#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace kavorex
{
// The dialogs, messages and file choosers of the main view: each dialog is a
// modal child of the view, centred on it and drawn in its skin, and keeps the
// keyboard while it is open.
class ViewDialogs
{
public:
    ViewDialogs (juce::Component& view, juce::LookAndFeel& look);
    ~ViewDialogs();

    // The open dialogs among the view's children.
    std::vector<juce::AlertWindow*> openDialogs() const;
    // Opens a dialog as a modal child of the view, centred and in the view's skin.
    void openDialog (juce::AlertWindow* dialog, std::function<void (int)> onResult);
    // Ends every open dialog with result 0, which its callback ignores.
    void closeAll();

    static void showWarning (const juce::String& text);
    // A message in the view's own dialog, in its skin (OK: Return or Escape).
    void showMessage (const juce::String& title, const juce::String& text);
    // Asks before deleting; `remove (false)` moves to the trash, and when the
    // trash cannot take it the user is asked again before `remove (true)`.
    void confirmDeletion (const juce::String& what, std::function<bool (bool forGood)> remove);

    // The "name" field of a dialog, holding no more than a name may have;
    // the dialog's message says how many (upToCharacters).
    static void addNameField (juce::AlertWindow& dialog, const juce::String& text, int maxLength);
    static juce::String upToCharacters (int maxLength);
    // The dialog's name field takes the keyboard with its text selected, so
    // that typing replaces the offered name and Return confirms it.
    static void focusNameField (juce::AlertWindow& dialog);

    // The file chooser opens without blocking; `onChosen` gets an existing file to
    // open, or any named file to save to, unless the view is gone by then.
    void chooseFile (const juce::String& title, const juce::File& start, const juce::String& pattern, bool save,
                     std::function<void (const juce::File&)> onChosen);
    // The same for a folder to write into.
    void chooseFolder (const juce::String& title, const juce::File& start,
                       std::function<void (const juce::File&)> onChosen);
    void closeChooser() { fileChooser.reset(); }

    // The component the dialogs belong to, as a dialog's associated component.
    juce::Component& owner() const noexcept { return view; }

private:
    // While a dialog is open the keyboard stays in it. A window that gets its
    // focus back (after a menu that was clicked) hands it to the component that
    // had it before, behind the dialog, where typing would go nowhere.
    struct FocusKeeper : juce::FocusChangeListener
    {
        explicit FocusKeeper (ViewDialogs& d);
        ~FocusKeeper() override;
        void globalFocusChanged (juce::Component* focused) override;
        ViewDialogs& dialogs;
    };

    juce::Component& view;
    juce::LookAndFeel& look;
    FocusKeeper focusKeeper { *this };
    std::unique_ptr<juce::FileChooser> fileChooser; // the running import or export chooser
};
} // namespace kavorex
