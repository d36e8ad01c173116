#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kavorex
{
struct Bank;

// A bank's sounds by category, as the preset list groups them, each with the
// item id firstItem + its index in the bank.
juce::PopupMenu buildSoundMenu (const Bank& bank, int firstItem);
} // namespace kavorex
