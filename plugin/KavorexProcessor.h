#pragma once

#include "../params/ParamTable.h"
#include "../presets/PresetManager.h"
#include "../synth/EngineMonitor.h"
#include "../synth/EngineSettings.h"
#include "../synth/SynthEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

// The plug-in's audio processor: the 98 parameters, the engine, the keyboard
// state the editor plays through, and the engine settings that are not host
// parameters. The same class serves the VST3, LV2 and standalone builds.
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

    // ---- Message thread: the editor, the tools and the tests ----
    juce::AudioProcessorValueTreeState& parameters() noexcept { return valueTreeState; }
    const juce::AudioProcessorValueTreeState& parameters() const noexcept { return valueTreeState; }
    PresetManager& presets() noexcept { return presetManager; }
    const PresetManager& presets() const noexcept { return presetManager; }
    // The editor's keyboard and pad play through it; the audio thread takes its notes.
    juce::MidiKeyboardState& keyboard() noexcept { return keyboardState; }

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

private:
    juce::AudioProcessorValueTreeState valueTreeState;
    juce::MidiKeyboardState keyboardState;
    PresetManager presetManager;
    EngineSettings settings;
    std::atomic<int> windowScalePercent { 100 };

    // The audio thread's own: the engine, the parameters' value pointers and
    // the block's copy of the values, and the scratch of the render.
    SynthEngine synthEngine;
    std::atomic<float>* paramValuePtrs[kNumParams] {};
    float pendingValues[kNumParams] {};

    static constexpr int kChannelMidiReserveBytes = 64 * 1024; // some 7000 three-byte events

    std::vector<float> renderLeft, renderRight;
    juce::MidiBuffer channelMidi;
    int blockCapacity = 0;

    void dropLongMessages (juce::MidiBuffer& midi) noexcept;

    void readParameters() noexcept;
    void sanitiseParameterValues (juce::ValueTree& tree);
    void resyncHostValues (const juce::ValueTree& tree);
    void handleMidiEvent (const juce::MidiMessage& message) noexcept;
    void renderStretch (juce::AudioBuffer<float>& buffer, int start, int end) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KavorexProcessor)
};
