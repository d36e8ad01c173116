#include "SoundMenu.h"

#include "../presets/PresetManager.h"

namespace kavorex
{
juce::PopupMenu buildSoundMenu (const Bank& bank, int firstItem)
{
    juce::PopupMenu sounds;
    for (const auto& category : PresetManager::getCategories())
    {
        juce::PopupMenu inCategory;
        for (size_t i = 0; i < bank.presets.size(); ++i)
            if (bank.presets[i].category == category)
                inCategory.addItem (firstItem + static_cast<int> (i), bank.presets[i].name);
        if (inCategory.getNumItems() > 0)
            sounds.addSubMenu (category, inCategory);
    }
    return sounds;
}
} // namespace kavorex
