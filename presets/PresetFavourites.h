#pragma once

#include <juce_core/juce_core.h>

namespace kavorex
{
// The presets the user starred, by bank name and preset name, kept in the
// settings file so that every instance and every later session sees them.
class PresetFavourites
{
public:
    PresetFavourites();

    bool contains (const juce::String& bankName, const juce::String& presetName) const;
    // Each change reads the list again first, so that the stars another open
    // instance has set since are kept, not written over.
    void set (const juce::String& bankName, const juce::String& presetName, bool on);
    // A starred preset stays starred under its new name.
    void rename (const juce::String& bankName, const juce::String& from, const juce::String& to);

private:
    juce::StringArray keys; // "bank<TAB>preset"

    static juce::String keyOf (const juce::String& bankName, const juce::String& presetName);
    static juce::StringArray read();
    void update (const juce::String& removed, const juce::String& added);
};
} // namespace kavorex
