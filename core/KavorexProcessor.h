#pragma once

#include "../engine/SynthEngine.h"
#include "../presets/PresetManager.h"
#include "ParamTable.h"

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

    juce::AudioProcessorValueTreeState valueTreeState;
    juce::MidiKeyboardState keyboardState;
    PresetManager presetManager;

    std::atomic<float> pitchWheel { 0.0f };
    std::atomic<float> modWheel { 0.0f };
    std::atomic<int> engineMode { 0 };
    std::atomic<int> polyphony { 8 };
    std::atomic<int> bendRange { 2 };
    std::atomic<int> windowScale { 100 };

    SynthEngine engine;

    std::atomic<float>* paramValuePtrs[kNumParams] {};
    float pendingValues[kNumParams] {};

    int getBlockCapacity() const noexcept { return blockCapacity; }

private:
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
