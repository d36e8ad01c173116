#include "core/ParamTable.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <iostream>

namespace
{
juce::PluginDescription describePlugin()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, KAVOREX_VST3_PATH);
    return found.size() == 1 ? *found[0] : juce::PluginDescription();
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (double rate = 48000, int block = 512)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describePlugin(), rate, block, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

juce::MidiBuffer hit()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 120), 0);
    return midi;
}
} // namespace

TEST (Vst3Host, FactoryShowsTheIdentity)
{
    const auto desc = describePlugin();
    EXPECT_EQ (desc.name, "Kavorex");
    EXPECT_EQ (desc.manufacturerName, "Lumbrane");
    EXPECT_EQ (desc.version, "1.0.0");
    EXPECT_TRUE (desc.isInstrument);
    EXPECT_EQ (desc.numInputChannels, 0);
    EXPECT_EQ (desc.numOutputChannels, 2);
    EXPECT_TRUE (desc.category.contains ("Instrument"));
    EXPECT_TRUE (desc.category.contains ("Drum"));
    EXPECT_TRUE (desc.category.contains ("Synth"));
}

TEST (Vst3Host, InstrumentTakesMidiAndListsTheParametersInOrder)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_EQ (plugin->getName(), "Kavorex");

    const auto& params = plugin->getParameters();
    // Ours come first, then the bypass the wrapper adds, then the wrapper's
    // MIDI controller stand-ins (hosts send wheels and controllers through them).
    ASSERT_GT (params.size(), kNumParams + 1);
    std::cout << "hosted parameters: " << params.size() << ", after ours: " << params[kNumParams]->getName (100) << ", "
              << params[kNumParams + 1]->getName (100) << std::endl;
    for (int i = 0; i < kNumParams; ++i)
    {
        EXPECT_EQ (params[i]->getName (100), juce::String (kParamSpecs[i].name)) << i;
        if (kParamSpecs[i].kind == ParamKind::Choice)
            EXPECT_EQ (params[i]->getNumSteps(), int (kParamSpecs[i].max) + 1) << kParamSpecs[i].id;
    }
    EXPECT_TRUE (params[kNumParams]->getName (100).containsIgnoreCase ("bypass"));

    // value texts travel through the host interface
    struct Text
    {
        int index;
        float plainValue;
        const char* text;
    };
    for (const auto& t : { Text { kTonePitch, 3000.0f, "2.00 kHz" }, Text { kTonePitch, 120.0f, "120 Hz" },
                           Text { kToneWave, 5.0f, "Stepped" }, Text { kPan, -50.0f, "L50" },
                           Text { kBendAmount, 12.0f, "+12.0 st" }, Text { kMultiCount, 3.0f, "3.00" } })
    {
        const auto& spec = kParamSpecs[t.index];
        const float clamped = juce::jlimit (spec.min, spec.max, t.plainValue);
        juce::NormalisableRange<float> range (spec.min, spec.max);
        if (spec.skewCentre > 0.0f)
            range.setSkewForCentre (spec.skewCentre);
        EXPECT_EQ (params[t.index]->getText (range.convertTo0to1 (clamped), 100), juce::String (t.text)) << spec.id;
    }
}

TEST (Vst3Host, StereoAndMonoLayoutsRender)
{
    for (const auto& set : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono() })
    {
        auto plugin = loadPlugin();
        ASSERT_NE (plugin, nullptr);
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        ASSERT_TRUE (plugin->setBusesLayout (layout)) << set.getDescription();
        plugin->prepareToPlay (48000, 256);
        juce::AudioBuffer<float> buffer (set.size(), 256);
        buffer.clear();
        auto midi = hit();
        plugin->processBlock (buffer, midi);
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i)));
        plugin->releaseResources();
    }
}

TEST (Vst3Host, RendersAnyBlockSizeAtCommonRates)
{
    for (double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        auto plugin = loadPlugin (rate, 4096);
        ASSERT_NE (plugin, nullptr);
        plugin->prepareToPlay (rate, 4096);
        for (int size : { 0, 1, 64, 4096 })
        {
            juce::AudioBuffer<float> buffer (2, size);
            buffer.clear();
            auto midi = hit();
            plugin->processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << rate << " " << size;
        }
        plugin->releaseResources();
    }
}

TEST (Vst3Host, StateAndProgramsSurviveTheWrapper)
{
    auto source = loadPlugin();
    ASSERT_NE (source, nullptr);
    for (int i = 0; i < source->getNumPrograms(); ++i)
        EXPECT_TRUE (source->getProgramName (i).isNotEmpty()) << i;

    juce::Random random (77);
    for (int i = 0; i < kNumParams; ++i)
        source->getParameters()[i]->setValue (random.nextFloat());
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto restored = loadPlugin();
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // Compared as the texts the plug-in shows: a choice set to 0.49 by the host
    // reads back snapped to its step.
    juce::MemoryBlock restoredState;
    restored->getStateInformation (restoredState);
    EXPECT_EQ (restoredState, state);
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_EQ (restored->getParameters()[i]->getCurrentValueAsText(),
                   source->getParameters()[i]->getCurrentValueAsText())
            << kParamSpecs[i].id;
}
