#include "PresetSelection.h"

#include <algorithm>

namespace kavorex
{
int PresetSelection::clampedBank() const
{
    if (bankIndex <= 0)
        return 0; // the factory bank, there before the user banks are read
    return juce::jlimit (0, juce::jmax (0, static_cast<int> (banks.size()) - 1), bankIndex);
}

bool PresetSelection::presetIsStored() const
{
    return presetIndex >= 0 && presetIndex < static_cast<int> (currentBank().presets.size());
}

juce::String PresetSelection::presetName() const
{
    return presetIsStored() ? currentBank().presets[static_cast<size_t> (presetIndex)].name : soundName;
}

juce::String PresetSelection::presetCategory() const
{
    return presetIsStored() ? currentBank().presets[static_cast<size_t> (presetIndex)].category : soundCategory;
}

void PresetSelection::select (int bank, int preset)
{
    bankIndex = juce::jlimit (0, static_cast<int> (banks.size()) - 1, bank);
    presetIndex = preset;
}

void PresetSelection::showSound (const juce::String& name, const juce::String& category)
{
    presetIndex = -1;
    soundName = name;
    soundCategory = category;
}

void PresetSelection::putBack (int bank, int preset, const juce::String& name, const juce::String& category)
{
    if (bank >= 0 && bank < static_cast<int> (banks.size()))
        bankIndex = bank;
    presetIndex = preset;
    soundName = name;
    soundCategory = category;
}

void PresetSelection::findAfterRescan (const juce::String& bankName)
{
    bankIndex = 0;
    for (size_t i = 0; i < banks.size(); ++i)
        if (banks[i].name == bankName)
            bankIndex = static_cast<int> (i);
    const int count = static_cast<int> (currentBank().presets.size());
    presetIndex = count == 0 ? 0 : juce::jlimit (0, count - 1, presetIndex);
}

void PresetSelection::follow (const juce::File& bankFile, bool sessionBank, const juce::String& presetName)
{
    int found = 0;
    for (size_t i = 1; i < banks.size(); ++i)
        if (banks[i].file == bankFile && banks.isSessionBank (i) == sessionBank)
            found = static_cast<int> (i);
    bankIndex = found;
    const auto& presets = currentBank().presets;
    const int previous = presetIndex;
    const auto isThePreset = [&] (int i) {
        return i >= 0 && i < static_cast<int> (presets.size()) && presets[static_cast<size_t> (i)].name == presetName;
    };
    presetIndex = isThePreset (previous) ? previous : -1; // the same place first: a bank may repeat a name
    for (int i = 0; presetIndex < 0 && i < static_cast<int> (presets.size()); ++i)
        if (isThePreset (i))
            presetIndex = i;
    if (presetIndex < 0) // gone from the bank: the sound stays, under its name
        soundName = presetName;
}

void PresetSelection::restore (const juce::String& bankName, int preset, const juce::String& presetName)
{
    for (size_t i = 0; i < banks.size(); ++i)
        if (banks[i].name == bankName)
            bankIndex = static_cast<int> (i);

    if (preset >= 0 && preset < static_cast<int> (currentBank().presets.size()))
        presetIndex = preset;
    else
    {
        presetIndex = -1;
        soundName = presetName.isEmpty() ? juce::String ("INIT") : presetName;
    }
}

std::vector<int> PresetSelection::shown (const std::function<bool (int)>& isFavourite) const
{
    std::vector<int> indices;
    const auto& presets = currentBank().presets;
    const bool favouritesOnly = filterText == kFavouritesFilter;
    for (size_t i = 0; i < presets.size(); ++i)
        if (filterText == "All" || presets[i].category == filterText
            || (favouritesOnly && isFavourite (static_cast<int> (i))))
            indices.push_back (static_cast<int> (i));
    return indices;
}

int PresetSelection::stepTarget (const std::vector<int>& shown, int from, int delta)
{
    if (shown.empty())
        return -1;
    const int n = static_cast<int> (shown.size());
    const auto found = std::find (shown.begin(), shown.end(), from);
    const int position = found == shown.end() ? 0 : static_cast<int> (found - shown.begin());
    // Wrap in both directions, whatever the step.
    const int next = ((n + position + delta) % n + n) % n;
    return shown[static_cast<size_t> (next)];
}

std::vector<int> PresetSelection::find (const juce::String& text) const
{
    std::vector<int> found;
    const auto wanted = text.trim();
    const auto& presets = currentBank().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name.containsIgnoreCase (wanted))
            found.push_back (static_cast<int> (i));
    return found;
}
} // namespace kavorex
