#pragma once

#include "PresetDialogs.h"

namespace kavorex
{
// The preset bar's bank menu: the current preset (save, rename, delete, init,
// randomize, vary, favourite) and the banks (new, import, export, delete, the
// folder, a rescan).
class BankMenu
{
public:
    BankMenu (ViewContext context, PresetDialogs& dialogs) : view (std::move (context)), presetDialogs (dialogs) {}

    juce::PopupMenu build() const;
    void show (juce::Component& button);
    void handle (int result);

private:
    ViewContext view;
    PresetDialogs& presetDialogs;
};
} // namespace kavorex
