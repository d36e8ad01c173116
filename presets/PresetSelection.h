#pragma once

#include "BankList.h"

#include <functional>
#include <vector>

namespace kavorex
{
// Where one instance stands in its banks: the current bank and preset, the
// category filter, and the name and category shown while no stored preset is
// current (after Init Preset, a new bank, a preset gone from its bank).
class PresetSelection
{
public:
    explicit PresetSelection (const BankList& list) : banks (list) {}

    int bank() const noexcept { return bankIndex; }
    // -1 when no stored preset is current.
    int preset() const noexcept { return presetIndex; }
    const juce::String& filter() const noexcept { return filterText; }
    void setFilter (const juce::String& text) { filterText = text; }

    // The current bank, clamped into the list (bank 0 for a negative index).
    int clampedBank() const;
    const Bank& currentBank() const { return banks[static_cast<size_t> (clampedBank())]; }
    // The current preset's name and category, or those shown for a sound of no preset.
    juce::String presetName() const;
    juce::String presetCategory() const;
    bool presetIsStored() const;

    // A bank, clamped into the list, and a preset of it (not checked: -1 for none).
    void select (int bank, int preset);
    void selectPreset (int preset) { presetIndex = preset; }
    // A sound of no preset, shown under its name and category.
    void showSound (const juce::String& name, const juce::String& category);
    // A selection put back as it was: the bank only while it is still listed.
    void putBack (int bank, int preset, const juce::String& name, const juce::String& category);

    // After a rescan: the last bank of the remembered name (else the factory
    // bank), its preset index held to the bank's presets (0 for an empty one).
    void findAfterRescan (const juce::String& bankName);
    // After the library changed: the same bank and preset, found again by the
    // bank's file and the preset's name; a preset gone stays as a sound of its name.
    void follow (const juce::File& bankFile, bool sessionBank, const juce::String& presetName);
    // A state's selection: the last bank of that name (else the current one),
    // the preset when the index is valid there, else the name as a sound.
    void restore (const juce::String& bankName, int presetIndex, const juce::String& presetName);

    // The current bank's presets the filter shows, in bank order; the
    // favourites filter shows those `isFavourite` says.
    std::vector<int> shown (const std::function<bool (int)>& isFavourite) const;
    // The preset a step from `from` reaches among `shown`, with wrap-around
    // (from a preset not shown: +1 the second, -1 the last); -1 when none is shown.
    static int stepTarget (const std::vector<int>& shown, int from, int delta);
    // The presets of the current bank whose name holds the text, in any case,
    // across every category, in bank order.
    std::vector<int> find (const juce::String& text) const;

    static constexpr const char* kFavouritesFilter = "Favourites";

private:
    const BankList& banks;
    int bankIndex = 0;
    int presetIndex = 0;
    juce::String filterText { "All" };
    juce::String soundName { "INIT" };
    juce::String soundCategory { "Kick" };
};
} // namespace kavorex
