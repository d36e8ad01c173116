#include "PresetManager.h"

#include "../params/PadParams.h"
#include "../io/NameText.h"
#include "../io/Settings.h"
#include "../io/Trash.h"
#include "BankFile.h"

#include <algorithm>

namespace
{
constexpr const char* kFavouritesSetting = "favourites";
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : banks (BankLibrary::shared()), valueTreeState (state)
{
    favourites = readFavourites();
    banks.shared().addListener (this);
}

PresetManager::~PresetManager()
{
    banks.shared().removeListener (this);
}

// Another instance (or the first reading) changed the library: the same bank
// and preset stay selected, found again by their file and name.
void PresetManager::bankLibraryChanged()
{
    // An instance on the factory bank (every new one) only takes the new list:
    // its selection cannot move, and nothing it is setting up is read here.
    if (currentBank <= 0)
    {
        banks.refresh();
        sendChangeMessage();
        return;
    }
    const auto bankFile = currentBankRef().file;
    const bool session = banks.isSessionBank (static_cast<size_t> (currentBank));
    const auto presetName = getCurrentPresetName();
    banks.refresh();
    int found = 0;
    for (size_t i = 1; i < banks.size(); ++i)
        if (banks[i].file == bankFile && banks.isSessionBank (i) == session)
            found = static_cast<int> (i);
    currentBank = found;
    const auto& presets = currentBankRef().presets;
    const int previous = currentPreset;
    const auto isThePreset = [&] (int i) {
        return i >= 0 && i < static_cast<int> (presets.size()) && presets[static_cast<size_t> (i)].name == presetName;
    };
    currentPreset = isThePreset (previous) ? previous : -1; // the same place first: a bank may repeat a name
    for (int i = 0; currentPreset < 0 && i < static_cast<int> (presets.size()); ++i)
        if (isThePreset (i))
            currentPreset = i;
    if (currentPreset < 0) // gone from the bank: the sound stays, under its name
        currentName = presetName;
    sendChangeMessage();
}

juce::File PresetManager::getDataFolder()
{
    return ::getDataFolder();
}

juce::StringArray PresetManager::getCategories()
{
    return { "Kick", "Tom", "Snare", "Hat", "Clap", "FX", "Synth" };
}

int PresetManager::clampedBankIndex() const
{
    if (currentBank <= 0)
        return 0; // the factory bank, there before the user banks are read
    return juce::jlimit (0, juce::jmax (0, static_cast<int> (banks.size()) - 1), currentBank);
}

void PresetManager::rescanBanks()
{
    const juce::String remembered = currentBankRef().name;
    banks.shared().rescan();
    banks.refresh();

    currentBank = 0;
    for (size_t i = 0; i < banks.size(); ++i)
        if (banks[i].name == remembered)
            currentBank = static_cast<int> (i);

    const int count = static_cast<int> (currentBankRef().presets.size());
    currentPreset = count == 0 ? 0 : juce::jlimit (0, count - 1, currentPreset);
    sendChangeMessage();
}

bool PresetManager::changeBank (int index, const std::function<void (Bank&)>& edit)
{
    if (index <= 0 || index >= static_cast<int> (banks.size()))
        return false;
    Bank changed = banks[static_cast<size_t> (index)];
    edit (changed);
    if (! writeBankFile (changed, changed.file))
        return false;
    if (banks.isSessionBank (static_cast<size_t> (index)))
        banks.replaceSessionBank (static_cast<size_t> (index), std::move (changed));
    else
    {
        banks.shared().replaceBank (std::move (changed));
        banks.refresh();
    }
    return true;
}

int PresetManager::addUserBank (Bank bank)
{
    const auto file = bank.file;
    banks.shared().addBank (std::move (bank));
    banks.refresh();
    for (size_t i = banks.size(); i-- > 1;)
        if (! banks.isSessionBank (i) && banks[i].file == file)
            return static_cast<int> (i);
    return 0;
}

void PresetManager::selectBank (int index)
{
    currentBank = juce::jlimit (0, static_cast<int> (banks.size()) - 1, index);
    auto shown = getFilteredIndices();
    if (shown.empty())
    {
        filter = "All";
        shown = getFilteredIndices();
    }
    if (shown.empty())
    {
        currentPreset = -1;
        sendChangeMessage();
        return;
    }
    currentPreset = shown.front();
    applyPreset (currentBankRef().presets[static_cast<size_t> (currentPreset)], targetPad < 0);
    sendChangeMessage();
}

void PresetManager::loadPreset (int index, bool withEffects)
{
    const auto& presets = currentBankRef().presets;
    if (index < 0 || index >= static_cast<int> (presets.size()))
        return;
    currentPreset = index;
    applyPreset (presets[static_cast<size_t> (index)], withEffects || targetPad < 0);
    sendChangeMessage();
}

void PresetManager::stepPreset (int delta)
{
    if (const int next = stepTarget (currentPreset, delta); next >= 0)
        loadPreset (next);
}

int PresetManager::stepTarget (int from, int delta) const
{
    const auto shown = getFilteredIndices();
    if (shown.empty())
        return -1;
    const int n = static_cast<int> (shown.size());
    const auto found = std::find (shown.begin(), shown.end(), from);
    const int position = found == shown.end() ? 0 : static_cast<int> (found - shown.begin());
    // Wrap in both directions, whatever the step.
    const int next = ((n + position + delta) % n + n) % n;
    return shown[static_cast<size_t> (next)];
}

void PresetManager::initPreset()
{
    loadNewSound (Preset { "INIT", "Kick", {} }, targetPad < 0);
}

void PresetManager::loadNewSound (const Preset& sound, bool withEffects)
{
    applyPreset (sound, withEffects, false);
    currentPreset = -1;
    currentName = sound.name;
    currentCategory = sound.category;
    sendChangeMessage();
}

bool PresetManager::currentPresetIsEditable() const
{
    if (currentBank < 0 || currentBank >= static_cast<int> (banks.size()))
        return false;
    const auto& bank = banks[static_cast<size_t> (currentBank)];
    return ! bank.readOnly && currentPreset >= 0 && currentPreset < static_cast<int> (bank.presets.size());
}

bool PresetManager::savePreset()
{
    if (! currentPresetIsEditable())
        return false;
    const bool written = changeBank (currentBank, [this] (Bank& bank) {
        auto& preset = bank.presets[static_cast<size_t> (currentPreset)];
        preset = capturePreset (preset.name, preset.category);
    });
    if (written)
        soundEdited = false;
    sendChangeMessage();
    return written;
}

int PresetManager::findWritableBank()
{
    if (! currentBankRef().readOnly)
        return clampedBankIndex();
    for (size_t i = 0; i < banks.size(); ++i)
        if (! banks[i].readOnly)
            return static_cast<int> (i);
    return newBank ("User") ? currentBank : -1;
}

juce::String PresetManager::numberedName (const juce::String& name,
                                          const std::function<bool (const juce::String&)>& taken)
{
    if (! taken (name))
        return name;
    for (int number = 2;; ++number)
        if (const auto candidate = name + " " + juce::String (number); ! taken (candidate))
            return candidate;
}

juce::String PresetManager::freeBankName (const juce::String& name) const
{
    return numberedName (name, [this] (const juce::String& candidate) {
        return std::any_of (banks.begin(), banks.end(), [&] (const Bank& b) { return b.name == candidate; });
    });
}

juce::String PresetManager::freePresetName (const Bank& bank, const juce::String& name, int except)
{
    return numberedName (name, [&bank, except] (const juce::String& candidate) {
        for (size_t i = 0; i < bank.presets.size(); ++i)
            if (static_cast<int> (i) != except && bank.presets[i].name == candidate)
                return true;
        return false;
    });
}

bool PresetManager::savePresetAs (const juce::String& name, const juce::String& category)
{
    const int target = findWritableBank();
    if (target < 0)
        return false;
    // Two presets of one name could not be told apart: the new one is numbered.
    const bool written = changeBank (target, [&] (Bank& bank) {
        bank.presets.push_back (capturePreset (freePresetName (bank, cleanName (name)), cleanName (category)));
    });
    if (! written)
        return false;
    currentBank = target;
    currentPreset = static_cast<int> (currentBankRef().presets.size()) - 1;
    soundEdited = false;
    sendChangeMessage();
    return true;
}

bool PresetManager::renamePreset (const juce::String& name, const juce::String& category)
{
    if (! currentPresetIsEditable())
        return false;
    const auto oldKey = favouriteKey (getCurrentPresetName());
    const bool starred = isFavourite (currentPreset);
    const auto newName = freePresetName (currentBankRef(), cleanName (name), currentPreset);
    const bool written = changeBank (currentBank, [&] (Bank& bank) {
        auto& preset = bank.presets[static_cast<size_t> (currentPreset)];
        preset.name = newName;
        preset.category = cleanName (category);
    });
    if (written && starred) // a starred preset stays starred under its new name
        updateFavourites (oldKey, favouriteKey (newName));
    sendChangeMessage();
    return written;
}

bool PresetManager::deletePreset()
{
    if (! currentPresetIsEditable())
        return false;
    const bool starred = isFavourite (currentPreset);
    const auto key = favouriteKey (getCurrentPresetName());
    const int erased = currentPreset;
    const bool written =
        changeBank (currentBank, [erased] (Bank& bank) { bank.presets.erase (bank.presets.begin() + erased); });
    if (! written)
    {
        sendChangeMessage();
        return false;
    }
    if (starred) // a deleted preset drops out of the favourites
        updateFavourites (key, {});
    const auto& presets = currentBankRef().presets;
    currentPreset = juce::jmin (currentPreset, static_cast<int> (presets.size()) - 1);
    if (currentPreset >= 0)
        applyPreset (presets[static_cast<size_t> (currentPreset)]);
    sendChangeMessage();
    return written;
}

juce::File PresetManager::freeBankFile (const juce::String& bankName)
{
    // A bank called "../x", "a/b" or ".." still lands inside the data folder, and never as a hidden file.
    return getDataFolder().getNonexistentChildFile (safeFileName (bankName, "User"), ".kvbank", false);
}

bool PresetManager::newBank (const juce::String& name)
{
    Bank bank;
    const auto clean = cleanName (name);
    bank.name = freeBankName (clean.isEmpty() ? juce::String ("User") : clean);
    bank.file = freeBankFile (bank.name);
    if (! writeBankFile (bank, bank.file))
        return false;
    currentPreset = -1;
    currentBank = addUserBank (std::move (bank));
    sendChangeMessage();
    return true;
}

bool PresetManager::importBank (const juce::File& file, juce::String* reason)
{
    Bank bank;
    juce::String error;
    if (! readBankFile (file, bank, error))
    {
        if (reason != nullptr)
            *reason = error;
        return false;
    }
    bank.name = freeBankName (bank.name); // an export of a bank that is here already comes in numbered
    bank.file = freeBankFile (bank.name);
    bank.readOnly = false;
    if (! writeBankFile (bank, bank.file))
        return false;
    selectBank (addUserBank (std::move (bank)));
    return true;
}

bool PresetManager::exportBank (const juce::File& file)
{
    return writeBankFile (currentBankRef(), file);
}

bool PresetManager::deleteBank (bool forGood)
{
    if (currentBank < 0 || currentBank >= static_cast<int> (banks.size())
        || banks[static_cast<size_t> (currentBank)].readOnly)
        return false;
    // The bank leaves the list only once its file is gone: a desktop without a
    // trash folder keeps the file, and the bank stays.
    const auto file = banks[static_cast<size_t> (currentBank)].file;
    if (! (forGood ? file.deleteFile() : moveFileToTrash (file)) || file.exists())
        return false;
    if (banks.isSessionBank (static_cast<size_t> (currentBank)))
        banks.removeSessionBank (static_cast<size_t> (currentBank));
    else
    {
        banks.shared().removeBank (file);
        banks.refresh();
    }
    selectBank (0);
    return true;
}

std::vector<int> PresetManager::getFilteredIndices() const
{
    std::vector<int> indices;
    const auto& presets = currentBankRef().presets;
    const bool favouritesOnly = filter == kFavouritesFilter;
    for (size_t i = 0; i < presets.size(); ++i)
        if (filter == "All" || presets[i].category == filter || (favouritesOnly && isFavourite (static_cast<int> (i))))
            indices.push_back (static_cast<int> (i));
    return indices;
}

std::vector<int> PresetManager::findPresets (const juce::String& text) const
{
    std::vector<int> found;
    const auto wanted = text.trim();
    const auto& presets = currentBankRef().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name.containsIgnoreCase (wanted))
            found.push_back (static_cast<int> (i));
    return found;
}

juce::String PresetManager::favouriteKey (const juce::String& presetName) const
{
    return currentBankRef().name + "\t" + presetName;
}

bool PresetManager::isFavourite (int index) const
{
    const auto& presets = currentBankRef().presets;
    return index >= 0 && index < static_cast<int> (presets.size())
           && favourites.contains (favouriteKey (presets[static_cast<size_t> (index)].name));
}

void PresetManager::setFavourite (int index, bool on)
{
    const auto& presets = currentBankRef().presets;
    if (index < 0 || index >= static_cast<int> (presets.size()) || isFavourite (index) == on)
        return;
    const auto key = favouriteKey (presets[static_cast<size_t> (index)].name);
    updateFavourites (on ? juce::String() : key, on ? key : juce::String());
}

juce::StringArray PresetManager::readFavourites()
{
    juce::StringArray list;
    list.addLines (readSetting (kFavouritesSetting, {}));
    list.removeEmptyStrings();
    return list;
}

// The list is read again before it changes, so that the stars another open
// instance has set since are kept, not written over.
void PresetManager::updateFavourites (const juce::String& removed, const juce::String& added)
{
    favourites = readFavourites();
    favourites.removeString (removed);
    if (added.isNotEmpty())
        favourites.addIfNotAlreadyThere (added);
    writeSetting (kFavouritesSetting, favourites.joinIntoString ("\n"));
    sendChangeMessage();
}

juce::String PresetManager::getCurrentPresetName() const
{
    const auto& presets = currentBankRef().presets;
    return currentPreset >= 0 && currentPreset < static_cast<int> (presets.size())
               ? presets[static_cast<size_t> (currentPreset)].name
               : currentName;
}

juce::String PresetManager::getCurrentPresetCategory() const
{
    const auto& presets = currentBankRef().presets;
    return currentPreset >= 0 && currentPreset < static_cast<int> (presets.size())
               ? presets[static_cast<size_t> (currentPreset)].category
               : currentCategory;
}

void PresetManager::restoreSelection (const juce::String& bankName, int presetIndex, const juce::String& presetName)
{
    for (size_t i = 0; i < banks.size(); ++i)
        if (banks[i].name == bankName)
            currentBank = static_cast<int> (i);

    if (presetIndex >= 0 && presetIndex < static_cast<int> (currentBankRef().presets.size()))
        currentPreset = presetIndex;
    else
    {
        currentPreset = -1;
        currentName = presetName.isEmpty() ? juce::String ("INIT") : presetName;
    }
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
    soundEdited = false;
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
