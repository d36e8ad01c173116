#include "ViewMenus.h"

namespace kavorex
{
juce::PopupMenu ViewMenus::create() const
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    return menu;
}

void ViewMenus::show (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> handle)
{
    juce::Component::SafePointer<juce::Component> safe (&view);
    open = true;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [this, safe, handle = std::move (handle)] (int result) {
                            if (safe == nullptr)
                                return;
                            open = false;
                            if (result == 0)
                                return;
                            // The menu's window is still there while this runs: what
                            // the item opens (a dialog taking the keyboard) waits until
                            // it has gone.
                            juce::MessageManager::callAsync ([safe, handle, result] {
                                if (safe != nullptr)
                                    handle (result);
                            });
                        });
}

void ViewMenus::dismiss()
{
    if (open)
        juce::PopupMenu::dismissAllActiveMenus();
}
} // namespace kavorex
