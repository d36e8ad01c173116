#pragma once

#include "EditorTestSupport.h"
#include "io/Settings.h"
#include "editor/KavorexEditor.h"
#include "editor/MainView.h"

#include <functional>

namespace kavorex
{
// The two settings kept outside the plug-in state, set before an editor or view is made.
inline void storeSettings (int scale, Skin skin)
{
    saveWindowScale (scale);
    saveSkin (skin == Skin::Modern ? 0 : 1);
}

// A processor with a whole main view in one skin.
struct ViewFixture
{
    explicit ViewFixture (Skin skin) : view (processor, skin == Skin::Modern) { view.setVisible (true); }

    KavorexProcessor processor;
    MainView view;
};

// "enabled:ticked:text" for every item of a menu, in order; section headers as "[text]".
inline std::vector<std::string> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<std::string> out;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSectionHeader)
            out.push_back ("[" + item.text.toStdString() + "]");
        else if (item.isSeparator)
            out.push_back ("---");
        else
            out.push_back (std::string (item.isEnabled ? "on" : "off") + (item.isTicked ? ":ticked" : "") + ":"
                           + item.text.toStdString());
    }
    return out;
}

// The menu item (in any submenu) whose text starts with the given text, or null.
inline const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text.startsWith (text) && it.getItem().subMenu == nullptr)
            return &it.getItem();
    return nullptr;
}

// Its id, or 0.
inline int itemStartingWith (const juce::PopupMenu& menu, const juce::String& text)
{
    const auto* item = findItem (menu, text);
    return item != nullptr ? item->itemID : 0;
}

// The id of the item the test chooses, which the menu must hold.
inline int menuItem (const juce::PopupMenu& menu, const juce::String& text)
{
    const int id = itemStartingWith (menu, text);
    if (id == 0)
        ADD_FAILURE() << "no item " << text;
    return id;
}

// The id of the item of exactly this text (at any depth) in the submenu whose
// text starts with `submenu`, or 0.
inline int itemInSubmenu (const juce::PopupMenu& menu, const juce::String& submenu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text.startsWith (submenu))
            for (juce::PopupMenu::MenuItemIterator inside (*it.getItem().subMenu, true); inside.next();)
                if (inside.getItem().subMenu == nullptr && inside.getItem().text == text)
                    return inside.getItem().itemID;
    return 0;
}

// The windows the library shows on the desktop by itself, such as message boxes.
inline std::vector<juce::AlertWindow*> desktopAlerts()
{
    std::vector<juce::AlertWindow*> alerts;
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i));
            alert != nullptr && alert->isOnDesktop())
            alerts.push_back (alert);
    return alerts;
}

// Closes every message box, letting the modal manager delete them.
inline void closeDesktopAlerts()
{
    for (auto* alert : desktopAlerts())
        alert->exitModalState (0);
    deliverPostedMessages();
}

// The one dialog the view has open.
inline juce::AlertWindow& onlyDialog (MainView& view)
{
    const auto dialogs = view.dialogs.openDialogs();
    EXPECT_EQ (dialogs.size(), 1u);
    return *dialogs.at (0);
}

// Ends a dialog as its buttons would and lets the modal manager run its callback.
inline void answer (juce::AlertWindow& dialog, int result)
{
    dialog.exitModalState (result);
    deliverPostedMessages();
}

inline std::vector<std::string> buttonTexts (juce::Component& dialog)
{
    std::vector<std::string> texts;
    for (auto* child : dialog.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.push_back (button->getButtonText().toStdString());
    return texts;
}

// A folder of its own for the files a test writes, removed afterwards.
struct TempFolder
{
    TempFolder() { dir.createDirectory(); }
    ~TempFolder() { dir.deleteRecursively(); }
    juce::File dir =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kavorex-test", "");
};

inline Preset preset (const char* name, const char* category)
{
    return { name, category, {} };
}

// A user bank made current with its first preset. Its file lies in a temporary
// folder, or where it cannot be written when the test asks for that.
struct UserBankView : ViewFixture
{
    explicit UserBankView (std::vector<Preset> presets, Skin skin = Skin::Modern, bool writable = true)
        : ViewFixture (skin)
    {
        auto& manager = processor.presets();
        const auto file = writable ? folder.dir.getChildFile ("Mine.kvbank")
                                   : juce::File ("/proc/kavorex-no-such-folder/Mine.kvbank");
        manager.selectWithoutApplying (manager.addSessionBank ({ "Mine", file, false, std::move (presets) }), 0);
        view.presetBar.refresh();
    }

    TempFolder folder;
};

// A view in a window of its own on the display, driven as the window system
// drives it: pointer and keys arrive at the window's peer and go where the
// library's focus sends them. Needs an X display (xvfb-run).
struct OnDesktop
{
    explicit OnDesktop (MainView& v) : view (v)
    {
        view.setTopLeftPosition (0, 0);
        view.addToDesktop (0);
        view.setVisible (true);
        view.toFront (true);
        deliverPostedMessages();
    }
    ~OnDesktop()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        deliverPostedMessages();
        view.removeFromDesktop();
    }

    juce::ComponentPeer& peer() { return *view.getPeer(); }

    // A click at the centre of a component of the view (the right button for a menu).
    void click (juce::Component& target, bool right = false)
    {
        const auto at = view.getLocalPoint (&target, target.getLocalBounds().getCentre()).toFloat();
        juce::Desktop::setMousePosition (view.localPointToGlobal (at).roundToInt());
        const juce::ModifierKeys down (right ? juce::ModifierKeys::rightButtonModifier
                                             : juce::ModifierKeys::leftButtonModifier);
        using Source = juce::MouseInputSource;
        peer().handleMouseEvent (Source::InputSourceType::mouse, at, down, Source::defaultPressure, 0.0f, ++time);
        peer().handleMouseEvent (Source::InputSourceType::mouse, at, {}, Source::defaultPressure, 0.0f, ++time);
        deliverPostedMessages();
    }

    void press (const juce::KeyPress& key)
    {
        peer().handleKeyPress (key);
        deliverPostedMessages();
    }

    void type (const juce::String& text)
    {
        for (auto character : text)
            press (juce::KeyPress (static_cast<int> (character), 0, character));
    }

    // Picks an item of the open menu as a click on it does. The click hands
    // the keyboard focus to the menu's own window, and the window system gives
    // it back to the view's window once the menu has gone: the library then
    // returns it to the component that had it before the menu.
    bool chooseFromMenu (const juce::String& text)
    {
        auto* menu = juce::Component::getCurrentlyModalComponent();
        if (menu == nullptr || menu == &view || view.isParentOf (menu))
            return false;
        juce::AccessibilityHandler* item = nullptr;
        for (auto* child : menu->getChildren())
            if (auto* handler = child->getAccessibilityHandler(); handler != nullptr && handler->getTitle() == text)
                item = handler;
        if (item == nullptr)
            return false;
        peer().handleFocusLoss();
        item->getActions().invoke (juce::AccessibilityActionType::press);
        deliverPostedMessages();
        peer().handleFocusGain();
        deliverPostedMessages();
        return true;
    }

    MainView& view;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace kavorex
