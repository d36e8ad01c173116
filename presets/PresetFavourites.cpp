#include "PresetFavourites.h"

#include "../io/Settings.h"

namespace kavorex
{
namespace
{
constexpr const char* kFavouritesSetting = "favourites";
} // namespace

PresetFavourites::PresetFavourites() : keys (read()) {}

juce::String PresetFavourites::keyOf (const juce::String& bankName, const juce::String& presetName)
{
    return bankName + "\t" + presetName;
}

bool PresetFavourites::contains (const juce::String& bankName, const juce::String& presetName) const
{
    return keys.contains (keyOf (bankName, presetName));
}

void PresetFavourites::set (const juce::String& bankName, const juce::String& presetName, bool on)
{
    const auto key = keyOf (bankName, presetName);
    update (on ? juce::String() : key, on ? key : juce::String());
}

void PresetFavourites::rename (const juce::String& bankName, const juce::String& from, const juce::String& to)
{
    update (keyOf (bankName, from), keyOf (bankName, to));
}

juce::StringArray PresetFavourites::read()
{
    juce::StringArray list;
    list.addLines (readSetting (kFavouritesSetting, {}));
    list.removeEmptyStrings();
    return list;
}

void PresetFavourites::update (const juce::String& removed, const juce::String& added)
{
    keys = read();
    keys.removeString (removed);
    if (added.isNotEmpty())
        keys.addIfNotAlreadyThere (added);
    writeSetting (kFavouritesSetting, keys.joinIntoString ("\n"));
}
} // namespace kavorex
