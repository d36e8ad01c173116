#include "PresetManager.h"

#include "../params/PadParams.h"
#include "../io/NameText.h"
#include "../io/Settings.h"
#include "BankFile.h"

namespace kavorex
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state), bankList (BankLibrary::shared())
{
    bankList.shared().addListener (this);
}

PresetManager::~PresetManager()
{
    bankList.shared().removeListener (this);
}

// Another instance (or the first reading) changed the library: the same bank
// and preset stay selected, found again by their file and name.
void PresetManager::bankLibraryChanged()
{
    // An instance on the factory bank (every new one) only takes the new list:
    // its selection cannot move, and nothing it is setting up is read here.
    if (selection.bank() <= 0)
    {
        bankList.refresh();
        sendChangeMessage();
        return;
    }
    const auto bankFile = currentBankRef().file;
    const bool session = bankList.isSessionBank (static_cast<size_t> (selection.bank()));
    const auto presetName = getCurrentPresetName();
    bankList.refresh();
    selection.follow (bankFile, session, presetName);
    sendChangeMessage();
}

juce::File PresetManager::getDataFolder()
{
    return kavorex::getDataFolder();
}

juce::StringArray PresetManager::getCategories()
{
    return { "Kick", "Tom", "Snare", "Hat", "Clap", "FX", "Synth" };
}

void PresetManager::rescanBanks()
{
    const juce::String remembered = currentBankRef().name;
    bankList.shared().rescan();
    bankList.refresh();
    selection.findAfterRescan (remembered);
    sendChangeMessage();
}

void PresetManager::selectBank (int index)
{
    selection.select (index, selection.preset());
    auto shown = getFilteredIndices();
    if (shown.empty())
    {
        selection.setFilter ("All");
        shown = getFilteredIndices();
    }
    if (shown.empty())
    {
        selection.selectPreset (-1);
        sendChangeMessage();
        return;
    }
    selection.selectPreset (shown.front());
    applyPreset (currentBankRef().presets[static_cast<size_t> (shown.front())], targetPad < 0);
    sendChangeMessage();
}

void PresetManager::loadPreset (int index, bool withEffects)
{
    const auto& presets = currentBankRef().presets;
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;
    selection.selectPreset (index);
    applyPreset (presets[static_cast<size_t> (index)], withEffects || targetPad < 0);
    sendChangeMessage();
}

void PresetManager::stepPreset (int delta)
{
    if (const int next = stepTarget (selection.preset(), delta); next >= 0)
        loadPreset (next);
}

int PresetManager::stepTarget (int from, int delta) const
{
    return PresetSelection::stepTarget (getFilteredIndices(), from, delta);
}

void PresetManager::initPreset()
{
    loadNewSound (Preset { "INIT", "Kick", {} }, targetPad < 0);
}

void PresetManager::loadNewSound (const Preset& sound, bool withEffects)
{
    applyPreset (sound, withEffects, false);
    selection.showSound (sound.name, sound.category);
    sendChangeMessage();
}

void PresetManager::putSelectionBack (int bank, int preset, const juce::String& name, const juce::String& category,
                                      bool soundWasEdited)
{
    selection.putBack (bank, preset, name, category);
    edited = soundWasEdited;
}

bool PresetManager::currentPresetIsEditable() const
{
    const int bank = selection.bank();
    if (bank < 0 || bank >= static_cast<int> (bankList.size()))
        return false;
    const auto& presets = bankList[static_cast<size_t> (bank)];
    return ! presets.readOnly && selection.preset() >= 0
           && selection.preset() < static_cast<int> (presets.presets.size());
}

bool PresetManager::savePreset()
{
    if (! currentPresetIsEditable())
        return false;
    const int index = selection.preset();
    const bool written = editor.change (selection.bank(), [this, index] (Bank& bank) {
        auto& preset = bank.presets[static_cast<size_t> (index)];
        preset = capturePreset (preset.name, preset.category);
    });
    if (written)
        edited = false;
    sendChangeMessage();
    return written;
}

int PresetManager::findWritableBank()
{
    if (! currentBankRef().readOnly)
        return clampedBankIndex();
    for (size_t i = 0; i < bankList.size(); ++i)
        if (! bankList[i].readOnly)
            return static_cast<int> (i);
    return newBank ("User") ? selection.bank() : -1;
}

bool PresetManager::savePresetAs (const juce::String& name, const juce::String& category)
{
    const int target = findWritableBank();
    if (target < 0)
        return false;
    // Two presets of one name could not be told apart: the new one is numbered.
    const bool written = editor.change (target, [&] (Bank& bank) {
        bank.presets.push_back (capturePreset (freePresetName (bank, cleanName (name)), cleanName (category)));
    });
    if (! written)
        return false;
    selection.select (target, static_cast<int> (bankList[static_cast<size_t> (target)].presets.size()) - 1);
    edited = false;
    sendChangeMessage();
    return true;
}

bool PresetManager::renamePreset (const juce::String& name, const juce::String& category)
{
    if (! currentPresetIsEditable())
        return false;
    const int index = selection.preset();
    const auto bankName = currentBankRef().name;
    const auto oldName = getCurrentPresetName();
    const bool starred = isFavourite (index);
    const auto newName = freePresetName (currentBankRef(), cleanName (name), index);
    const bool written = editor.change (selection.bank(), [&] (Bank& bank) {
        auto& preset = bank.presets[static_cast<size_t> (index)];
        preset.name = newName;
        preset.category = cleanName (category);
    });
    if (written && starred) // a starred preset stays starred under its new name
    {
        favourites.rename (bankName, oldName, newName);
        sendChangeMessage();
    }
    sendChangeMessage();
    return written;
}

bool PresetManager::deletePreset()
{
    if (! currentPresetIsEditable())
        return false;
    const int erased = selection.preset();
    const bool starred = isFavourite (erased);
    const auto bankName = currentBankRef().name;
    const auto presetName = getCurrentPresetName();
    const bool written =
        editor.change (selection.bank(), [erased] (Bank& bank) { bank.presets.erase (bank.presets.begin() + erased); });
    if (! written)
    {
        sendChangeMessage();
        return false;
    }
    if (starred) // a deleted preset drops out of the favourites
    {
        favourites.set (bankName, presetName, false);
        sendChangeMessage();
    }
    const auto& presets = currentBankRef().presets;
    const int next = juce::jmin (erased, static_cast<int> (presets.size()) - 1);
    selection.selectPreset (next);
    if (next >= 0)
        applyPreset (presets[static_cast<size_t> (next)]);
    sendChangeMessage();
    return written;
}

bool PresetManager::newBank (const juce::String& name)
{
    const int index = editor.create (name);
    if (index < 0)
        return false;
    selection.selectPreset (-1);
    selection.select (index, -1);
    sendChangeMessage();
    return true;
}

bool PresetManager::importBank (const juce::File& file)
{
    const int index = editor.importCopy (file);
    if (index < 0)
        return false;
    selectBank (index);
    return true;
}

bool PresetManager::exportBank (const juce::File& file)
{
    return writeBankFile (currentBankRef(), file);
}

bool PresetManager::deleteBank (bool forGood)
{
    if (! editor.remove (selection.bank(), forGood))
        return false;
    selectBank (0);
    return true;
}

std::vector<int> PresetManager::getFilteredIndices() const
{
    return selection.shown ([this] (int i) { return isFavourite (i); });
}

std::vector<int> PresetManager::findPresets (const juce::String& text) const
{
    return selection.find (text);
}

bool PresetManager::isFavourite (int index) const
{
    const auto& presets = currentBankRef().presets;
    return index >= 0 && index < static_cast<int> (presets.size())
           && favourites.contains (currentBankRef().name, presets[static_cast<size_t> (index)].name);
}

void PresetManager::setFavourite (int index, bool on)
{
    const auto& presets = currentBankRef().presets;
    if (index < 0 || index >= static_cast<int> (presets.size()) || isFavourite (index) == on)
        return;
    favourites.set (currentBankRef().name, presets[static_cast<size_t> (index)].name, on);
    sendChangeMessage();
}

juce::String PresetManager::getCurrentPresetName() const
{
    return selection.presetName();
}

juce::String PresetManager::getCurrentPresetCategory() const
{
    return selection.presetCategory();
}

void PresetManager::restoreSelection (const juce::String& bankName, int presetIndex, const juce::String& presetName)
{
    selection.restore (bankName, presetIndex, presetName);
    sendChangeMessage();
}

int PresetManager::targetParam (int row, bool withEffects) const noexcept
{
    if (row >= kNumPadSoundParams)
        return withEffects ? row : -1;
    return padSoundParam (juce::jmax (0, targetPad), row);
}

void PresetManager::applyPreset (const Preset& preset, bool withEffects, bool fromBank)
{
    if (runAsEdit != nullptr)
        runAsEdit ("Load " + preset.name + (targetPad >= 0 ? " onto Pad " + juce::String (targetPad + 1) : ""),
                   [&] { applyValues (preset, withEffects, fromBank); });
    else
        applyValues (preset, withEffects, fromBank);
}

void PresetManager::applyValues (const Preset& preset, bool withEffects, bool fromBank)
{
    edited = false;
    for (int i = 0; i < kMasterVol; ++i)
    {
        const auto& spec = kParamSpecs[i];
        const int target = targetParam (i, withEffects);
        auto* param = target < 0 ? nullptr : valueTreeState.getParameter (hostParamSpec (target).id);
        if (param == nullptr)
            continue;
        const auto* found = preset.values.findRow (i);
        // A bank file may hold anything: a NaN or a wild value is held to the range here.
        const float value = clampParamValue (i, found != nullptr ? *found : spec.defaultValue);
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (value));
        param->endChangeGesture();
    }
    if (targetPad >= 0 && onPadSoundLoaded != nullptr)
        onPadSoundLoaded (targetPad,
                          { fromBank ? currentBankRef().name : juce::String(), preset.name, preset.category });
}

Preset PresetManager::capturePreset (const juce::String& name, const juce::String& category) const
{
    Preset preset { name, category, {} };
    for (int i = 0; i < kMasterVol; ++i)
        if (auto* value = valueTreeState.getRawParameterValue (hostParamSpec (targetParam (i, true)).id))
            preset.values[kParamSpecs[i].id] = value->load();
    return preset;
}
} // namespace kavorex
