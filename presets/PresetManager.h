#pragma once

#include "Preset.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

// The instrument's sounds: the factory bank, the user banks of the data folder,
// the current selection and the category filter. Every change is announced
// with an (asynchronous) change message.
class PresetManager : public juce::ChangeBroadcaster
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& state);

    static juce::File getDataFolder();
    static juce::StringArray getCategories();

    void rescanBanks();
    void selectBank (int index);
    void loadPreset (int index);
    void stepPreset (int delta);
    void initPreset();
    bool savePreset();
    bool savePresetAs (const juce::String& name, const juce::String& category);
    bool renamePreset (const juce::String& name, const juce::String& category);
    bool deletePreset();
    bool newBank (const juce::String& name);
    bool importBank (const juce::File& file);
    bool exportBank (const juce::File& file);
    bool deleteBank();

    std::vector<int> getFilteredIndices() const;
    juce::String getCurrentPresetName() const;
    juce::String getCurrentPresetCategory() const;
    void restoreSelection (const juce::String& bankName, int presetIndex, const juce::String& presetName);

    // The current bank, clamped into the list (bank 0 for a negative index).
    int clampedBankIndex() const;
    const Bank& currentBankRef() const { return banks[static_cast<size_t> (clampedBankIndex())]; }

    std::vector<Bank> banks;
    int currentBank = 0;
    int currentPreset = 0;
    juce::String filter { "All" };
    juce::String currentName { "INIT" };
    juce::String currentCategory { "Kick" };

private:
    juce::AudioProcessorValueTreeState& valueTreeState;

    void applyPreset (const Preset& preset);
    Preset capturePreset (const juce::String& name, const juce::String& category) const;
    int findWritableBank();
    bool currentPresetIsEditable() const;
    Bank& editableBank() { return banks[static_cast<size_t> (currentBank)]; }
    static juce::File freeBankFile (const juce::String& bankName);
};
