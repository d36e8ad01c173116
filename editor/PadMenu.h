#pragma once

#include "ViewContext.h"

#include "../presets/KitFile.h"

#include <optional>

namespace kavorex
{
// A pad's menu (right-click on a pad): its sound from the current bank, copy,
// paste and swap, its name, note, choke group and output, mute and solo.
// Each choice is one undo step named after what it did to the pad.
class PadMenu
{
public:
    explicit PadMenu (ViewContext context) : view (std::move (context)) {}

    juce::PopupMenu build (int pad) const;
    void show (int pad, juce::Component& cell);
    void handle (int pad, int result);
    void showRenameDialog (int pad);

private:
    ViewContext view;
    std::optional<KitPadData> clipboard; // what Copy Sound took
};
} // namespace kavorex
