#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kavorex
{
// The main view's popup menus, drawn in its skin. A chosen item reaches its
// handler once the menu has gone; a dismissed menu, or one whose view is gone,
// reaches nobody.
class ViewMenus
{
public:
    ViewMenus (juce::Component& view, juce::LookAndFeel& look) : view (view), look (look) {}

    // An empty menu in the view's skin.
    juce::PopupMenu create() const;
    void show (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> handle);
    // A menu still open (the host closing the window) draws with a look-and-feel
    // that dies with the view.
    void dismiss();
    bool isOpen() const noexcept { return open; }

private:
    juce::Component& view;
    juce::LookAndFeel& look;
    bool open = false; // a menu drawn with the view's look-and-feel is showing
};
} // namespace kavorex
