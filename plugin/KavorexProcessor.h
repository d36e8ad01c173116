#pragma once

#include "AuxOutputDelay.h"
#include "EditHistory.h"
#include "HostValueAnnouncer.h"
#include "KeyboardBridge.h"
#include "KitSettings.h"
#include "LatencyReport.h"
#include "MidiLearn.h"
#include "ParamChangeFlags.h"
#include "TransportWatch.h"

#include "../params/PadParams.h"
#include "../presets/PresetManager.h"
#include "../synth/EngineMonitor.h"
#include "../synth/EngineSettings.h"
#include "../synth/SynthEngine.h"
#include "../variation/SoundVariation.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <optional>
#include <vector>

namespace kavorex
{
// The plug-in's audio processor: the 942 host parameters (the 98 of the
// instrument's own sound and master section, then the kit's further pads), the
// engine, the keyboard state the editor plays through, and the engine and kit
// settings that are not host parameters. The same class serves the VST3, LV2
// and standalone builds; the plug-ins have the main stereo output and fifteen
// more, "Out 2" .. "Out 16", disabled until the host enables them.
class KavorexProcessor : public juce::AudioProcessor
{
public:
    KavorexProcessor();
    ~KavorexProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi) override;
    bool supportsDoublePrecisionProcessing() const override;
    bool canAddBus (bool isInput) const override;
    bool canRemoveBus (bool isInput) const override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // ---- Kits ----
    // The kit's mode, routing and names (see KitSettings for the threads).
    const KitSettings& kit() const noexcept { return kitSettings; }
    KitSettings& kit() noexcept { return kitSettings; }
    // Message thread. Turning the kit on names pad 1 after the current sound
    // if it still has its default name; both tell the preset manager where a
    // loaded sound goes.
    void setKitMode (bool on);
    void selectPad (int pad);
    // Message thread: the kit as a kit file holds it, and loading one (which
    // turns the kit on): every pad's sound, name, routing, mute and solo, and
    // the master section.
    KitData currentKit() const;
    void loadKit (const KitData& kit);
    // A kit file is loaded whole or, with the reason in error, not at all.
    bool loadKitFile (const juce::File& file, juce::String& error);
    bool saveKitFile (const juce::File& file);
    // One of the built-in kits (kFactoryKits), from the factory bank's sounds.
    void loadFactoryKit (int index);
    // The "Kits" folder beside the user banks.
    static juce::File kitsFolder();
    // Message thread: where the kit came from, so that the kit menu ticks the
    // kit that is loaded and Save Kit (overwrite) writes where it came from,
    // whatever other kit bears the same name: a factory kit, the user kit file
    // it was last loaded from or saved to, or neither (a kit not saved yet).
    // It holds while the kit keeps the name it had then; after an undo or a
    // restored state that brought another name it is unknown (nullopt).
    struct KitOrigin
    {
        int factoryKit = -1;
        juce::File file;
    };
    void setKitOrigin (const KitOrigin& origin);
    std::optional<KitOrigin> kitOrigin() const;

    // Message thread: what the pad menu edits. A pad's contents are its sound,
    // name, reverb send and tune (settings.send, settings.tune); its note,
    // channel, output, choke group, mute and solo stay with the pad. Every
    // value reaches the host as an edit of its own.
    KitPadData padContents (int pad) const;
    void setPadContents (int pad, const KitPadData& contents);
    void swapPads (int a, int b);
    // The parameter defaults under the name "Pad N".
    void initPad (int pad);
    // A preset of the current bank onto a pad: its sound, and its name as the
    // pad's; with effects also its master section.
    void loadSoundOntoPad (int pad, int presetIndex, bool withEffects = false);
    // Any thread: the next note-on (from MIDI or the on-screen keyboard) becomes
    // the pad's note and plays it; -1 stops listening.
    void learnNoteForPad (int pad) noexcept { learningPad.store (pad < 0 ? -1 : juce::jmin (pad, kNumPads - 1)); }
    int padLearningNote() const noexcept { return learningPad.load(); }
    // Message thread: the preset the sound being edited was loaded from, as an
    // index into the current bank (-1 when it is not there): in kit mode the
    // selected pad's, else the current preset. The star and the preset steps
    // start from it.
    int soundPreset() const;
    // The category of that sound (a pad keeps the category of what was loaded
    // or made on it).
    juce::String soundCategory() const;
    // The next (+1) or previous (-1) preset the category filter shows, from
    // soundPreset, loaded where a loaded preset goes.
    void stepSound (int delta);
    // Message thread: whether a pad routed to an output (0 Main, 1..15 Out 2 ..
    // Out 16) plays there: the host has it switched on and, where the setting
    // applies, "Separate outputs" is on. A pad routed to one that is off sounds on Main.
    bool isOutputEnabled (int output) const;
    // LV2 hosts switch every output on and may leave any of them unconnected,
    // so there the pads play on their outputs only while the user has turned
    // "Separate outputs" on; elsewhere they follow the host's buses alone.
    bool hasSeparateOutputsSetting() const noexcept { return wrapperType == wrapperType_LV2; }
    bool padsUseTheirOutputs() const noexcept { return ! hasSeparateOutputsSetting() || kitSettings.separateOutputs(); }
    // True while the pads' outputs wait for "Separate outputs" (and play on Main).
    bool outputsWaitForSeparateSetting() const noexcept { return ! padsUseTheirOutputs(); }

    // ---- Message thread: new sounds from the factory bank's (ProcessorVariation.cpp) ----
    // Each is one undo step and goes where a loaded preset would: the sound,
    // or in kit mode the selected pad. The same seed makes the same sound.
    // A new sound of the category, named "RANDOM " and the category.
    void randomizeSound (const juce::String& category, juce::int64 seed);
    // The current sound moved around where it is (its category's choices).
    void varySound (VaryAmount amount, juce::int64 seed);

    // ---- Message thread: the editor, the tools and the tests ----
    juce::AudioProcessorValueTreeState& parameters() noexcept { return valueTreeState; }
    const juce::AudioProcessorValueTreeState& parameters() const noexcept { return valueTreeState; }
    PresetManager& presets() noexcept { return presetManager; }
    const PresetManager& presets() const noexcept { return presetManager; }
    // The undo history of the edits made in the editor; it outlives the editor.
    EditHistory& history() noexcept { return editHistory; }
    // The controllers taught to move parameters (right-click a control: Learn MIDI CC).
    MidiLearn& midiLearn() noexcept { return learnedControllers; }
    // The editor's keyboard and pad play through it; the audio thread takes its
    // notes through a lock-free queue (KeyboardBridge), never its lock.
    juce::MidiKeyboardState& keyboard() noexcept { return keyboardState; }
    // Message thread (the editor's timer): lights on the keyboard state the
    // notes the host started or ended since the last call.
    void showHostNotesOnKeyboard() { keyboardBridge.showHostNotes(); }

    // The editor's window scale in percent, kept here so that it survives closing the editor.
    int windowScale() const noexcept { return windowScalePercent.load(); }
    void setWindowScale (int percent) noexcept { windowScalePercent.store (percent); }

    // ---- Any thread: taken by the audio thread at the start of its next block ----
    void setEngineMode (int mode) noexcept;
    void setPolyphony (int voices) noexcept;
    void setBendRange (int semitones) noexcept;
    void setPitchWheel (float position) noexcept { settings.pitchWheel.store (position); }
    void setModWheel (float position) noexcept { settings.modWheel.store (position); }
    const EngineSettings& engineSettings() const noexcept { return settings; }

    // ---- Written by the audio thread, read by the editor at any time ----
    const EngineMonitor& monitor() const noexcept { return synthEngine.monitor(); }

    // ---- Tools and tests, while no block is being processed ----
    const SynthEngine& engine() const noexcept { return synthEngine; }
    SynthEngine& engineForTesting() noexcept { return synthEngine; }
    int getBlockCapacity() const noexcept { return blockCapacity; }
    // The values an LV2 host is told after a start, restore or program change,
    // sent now instead of when the message thread next runs.
    void announceHostValuesNow() { hostValues.announcePendingNow(); }

private:
    juce::AudioProcessorValueTreeState valueTreeState;
    ParamChangeFlags paramChanges;
    LatencyReport latencyReport;
    juce::MidiKeyboardState keyboardState;
    KeyboardBridge keyboardBridge { keyboardState };
    PresetManager presetManager;
    EngineSettings settings;
    KitSettings kitSettings;
    EditHistory editHistory { *this, valueTreeState, kitSettings, presetManager };
    MidiLearn learnedControllers { valueTreeState, editHistory };
    HostValueAnnouncer hostValues { *this };
    std::atomic<int> windowScalePercent { 100 };
    std::atomic<int> learningPad { -1 };
    std::optional<KitOrigin> origin;
    juce::String originKitName; // the kit's name when its origin was set

    // The audio thread's own: the engine, the parameters' value pointers and
    // the block's copy of the values, the first channel of each output after
    // Main in the host's buffer (-1 while disabled), and the scratch of the
    // render.
    SynthEngine synthEngine;
    std::atomic<float>* paramValuePtrs[kNumHostParams] {};
    float pendingValues[kNumParams] {};
    int mainChannelCount = 2;
    int auxFirstChannel[kNumOutputs - 1] {};
    AuxOutputDelay auxDelay;
    int limiterDelay = 0;       // samples Main's limiter delays Main by while it is on
    bool auxOutputsLive = true; // this block: the pads play on their outputs, not all on Main
    // Where the sound's running state starts again: at each start of the host's
    // transport, and in the standalone, which has none, at the first note after
    // the output has rested.
    TransportWatch transportWatch;
    const bool restartsAfterRest = wrapperType == wrapperType_Standalone;

    static constexpr int kChannelMidiReserveBytes = 64 * 1024; // some 7000 three-byte events

    std::vector<float> renderLeft, renderRight;
    juce::MidiBuffer channelMidi;
    int blockCapacity = 0;

    static BusesProperties outputsOfThisFormat();
    void dropLongMessages (juce::MidiBuffer& midi) noexcept;

    void readParameters() noexcept;
    void readKitParameters (uint32_t changedGroups) noexcept;
    void mapOutputChannels();
    void dropDefaultPadValues (juce::ValueTree& state) const;
    // A state child's host parameter index (-1 for none), and the parameter at an index.
    static int hostIndexOf (const juce::ValueTree& child);
    juce::RangedAudioParameter* hostParameter (int index) const;
    void updateSoundTarget();
    // Begin, set and end: one edit the host records.
    void setAsEdit (int hostIndex, float plain);
    // A pad's send and tune parameters from the settings, as edits.
    void setPadMix (int pad, const PadSettings& mix);
    void learnNote (int note) noexcept;
    PadSettings padSettingsNow (int pad) const noexcept;
    // A learnt controller's value, played at once: the engine takes it before
    // the parameter has it (MidiLearn passes it on from the message thread).
    void applyLearntValue (int hostIndex, float plain) noexcept;
    void sanitiseParameterValues (juce::ValueTree& tree);
    void resyncHostValues (const juce::ValueTree& tree);
    void storeHeldValues();
    void handleMidiEvent (const juce::MidiMessage& message) noexcept;
    void renderStretch (juce::AudioBuffer<float>& buffer, int start, int end) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavorexProcessor)
};
} // namespace kavorex
