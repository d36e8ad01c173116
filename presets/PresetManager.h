#pragma once

#include "BankEditor.h"
#include "BankList.h"
#include "KitFile.h"
#include "Preset.h"
#include "PresetFavourites.h"
#include "PresetSelection.h"

#include "../params/PadParams.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <functional>

namespace kavorex
{
// The instrument's sounds: the factory bank, the user banks of the data folder,
// the current selection and the category filter. Every change is announced
// with an (asynchronous) change message. Each job has a class of its own:
// where the instance stands (PresetSelection), writing the banks
// (BankEditor) and the stars (PresetFavourites); this one joins them and
// applies a sound to the parameters.
class PresetManager : public juce::ChangeBroadcaster, private BankLibrary::Listener
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    ~PresetManager() override;

    static juce::File getDataFolder();
    static juce::StringArray getCategories();

    void rescanBanks();
    void selectBank (int index);
    // Kit off, a preset sets the sound and the master section. In kit mode it
    // sets the target pad's sound and names the pad after it; the master
    // section follows only with effects.
    void loadPreset (int index, bool withEffects = false);
    void stepPreset (int delta);
    // The preset a step from `from` reaches among the shown ones, with
    // wrap-around (from a preset not shown: +1 the second, -1 the last); -1
    // when none is shown.
    int stepTarget (int from, int delta) const;
    void initPreset();
    // A sound made rather than picked from a bank (Init Preset, Randomize):
    // it becomes the current sound under its name, with no preset selected.
    void loadNewSound (const Preset& sound, bool withEffects);
    bool savePreset();
    // A name or category given to savePresetAs, renamePreset or newBank is kept cleaned (cleanName).
    bool savePresetAs (const juce::String& name, const juce::String& category);
    bool renamePreset (const juce::String& name, const juce::String& category);
    bool deletePreset();
    bool newBank (const juce::String& name);
    // A file that cannot be read as a bank gives false, with the reader's reason
    // (readBankFile) in reason when one is given.
    bool importBank (const juce::File& file);
    bool exportBank (const juce::File& file);
    // The current user bank's file to the desktop's trash (or, forGood, deleted);
    // false, with the bank still listed, while the file remains.
    bool deleteBank (bool forGood = false);

    std::vector<int> getFilteredIndices() const;
    // The presets of the current bank whose name holds the text, in any case,
    // across every category, in bank order.
    std::vector<int> findPresets (const juce::String& text) const;

    // Favourites: presets starred by bank and preset name, kept in the settings
    // file. The filter "Favourites" lists those of the current bank.
    static constexpr const char* kFavouritesFilter = PresetSelection::kFavouritesFilter;
    bool isFavourite (int index) const;
    void setFavourite (int index, bool on);
    juce::String getCurrentPresetName() const;
    juce::String getCurrentPresetCategory() const;
    void restoreSelection (const juce::String& bankName, int presetIndex, const juce::String& presetName);

    // The process's banks (shared by every instance) and this session's own
    // (written to their own file when changed, never to the data folder).
    const BankList& banks() const noexcept { return bankList; }
    // A bank for this session only (a bank file a render names); its index.
    int addSessionBank (Bank bank) { return bankList.addSessionBank (std::move (bank)); }
    void removeSessionBank (size_t index) { bankList.removeSessionBank (index); }

    int currentBank() const noexcept { return selection.bank(); }
    // -1 when no stored preset is current.
    int currentPreset() const noexcept { return selection.preset(); }
    // The current bank, clamped into the list (bank 0 for a negative index).
    int clampedBankIndex() const { return selection.clampedBank(); }
    const Bank& currentBankRef() const { return selection.currentBank(); }
    // A bank and a preset of it made current without applying the preset or
    // announcing it.
    void selectWithoutApplying (int bank, int preset) { selection.select (bank, preset); }
    // A selection put back as an undo step found it, without applying anything
    // or announcing it: the bank (while it is still listed), the preset, the
    // name and category shown for no preset, and whether the sound was edited.
    void putSelectionBack (int bank, int preset, const juce::String& name, const juce::String& category, bool edited);

    // "All", a category, or kFavouritesFilter; set without an announcement.
    const juce::String& filter() const noexcept { return selection.filter(); }
    void setFilter (const juce::String& text) { selection.setFilter (text); }

    // The sound has been edited since it was loaded or saved; the preset bar marks it.
    bool soundEdited() const noexcept { return edited; }
    void markSoundEdited() noexcept { edited = true; }

    // Where loaded sounds go and saved ones come from: -1 for the instrument's
    // own sound (kit off), else the pad (0..15) of a kit.
    void setSoundTarget (int pad) noexcept { targetPad = pad < 0 ? -1 : juce::jmin (pad, kNumPads - 1); }
    int soundTarget() const noexcept { return targetPad; }
    // Called on the message thread when a sound has been loaded onto a pad:
    // the preset's name and category, and its bank's name when it came from one.
    void setPadSoundLoadedCallback (std::function<void (int pad, const PadSource& source)> callback)
    {
        onPadSoundLoaded = std::move (callback);
    }
    // Runs each load (its values and the pad's new name) as one named edit,
    // so that it is one undo step; without it the load simply runs.
    void setEditRunner (std::function<void (const juce::String& editName, const std::function<void()>& load)> runner)
    {
        runAsEdit = std::move (runner);
    }

    // A name no other bank (no other preset of the bank, but `except`) has:
    // the name itself, else the name numbered " 2", " 3", ...
    juce::String freeBankName (const juce::String& name) const { return editor.freeBankName (name); }
    static juce::String freePresetName (const Bank& bank, const juce::String& name, int except = -1)
    {
        return BankEditor::freePresetName (bank, name, except);
    }

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    BankList bankList;
    PresetSelection selection { bankList };
    BankEditor editor { bankList };
    PresetFavourites favourites;
    bool edited = false;
    int targetPad = -1;
    std::function<void (int pad, const PadSource& source)> onPadSoundLoaded;
    std::function<void (const juce::String& editName, const std::function<void()>& load)> runAsEdit;

    // A preset of the current bank, or (fromBank false) a sound made here.
    void applyPreset (const Preset& preset, bool withEffects = true, bool fromBank = true);
    void applyValues (const Preset& preset, bool withEffects, bool fromBank);
    // The host parameter a preset row goes to for the current target (-1: none).
    int targetParam (int row, bool withEffects) const noexcept;
    Preset capturePreset (const juce::String& name, const juce::String& category) const;
    int findWritableBank();
    bool currentPresetIsEditable() const;
    void bankLibraryChanged() override;
};
} // namespace kavorex
