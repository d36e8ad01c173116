#pragma once

#include <juce_core/juce_core.h>

namespace kavorex
{
// The program's data folder ("Kavorex" in the user's documents folder), created
// when missing; it holds the settings file and the user banks.
juce::File getDataFolder();

// The settings file "Kavorex.settings" inside the data folder.
juce::File getSettingsFile();

// Message-thread helpers for the two settings kept outside the plug-in state.
juce::String readSetting (const juce::String& key, const juce::String& fallback);
bool writeSetting (const juce::String& key, const juce::String& value);

int loadWindowScale();
void saveWindowScale (int scale);
bool loadSkinIsRetro();
void saveSkin (int skin);
} // namespace kavorex
