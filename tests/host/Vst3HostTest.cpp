#include "params/PadParams.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <iostream>

namespace kavorex
{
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

// A parameter's value as the plug-in wrote it in its own state, unwrapped from
// the hosting layer's document (which carries it base64-encoded).
std::unique_ptr<juce::XmlElement> ownState (const juce::MemoryBlock& hostState)
{
    const auto hostXml =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    auto* component = hostXml == nullptr ? nullptr : hostXml->getChildByName ("IComponent");
    if (component == nullptr)
        return nullptr;
    juce::MemoryBlock ours;
    ours.fromBase64Encoding (component->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (ours.getData(), static_cast<int> (ours.getSize()));
}

// Puts a state of ours into the plug-in through the hosting layer's document.
void setOwnState (juce::AudioPluginInstance& plugin, const juce::XmlElement& ours)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), static_cast<int> (hostState.getSize()));
    ASSERT_NE (hostXml, nullptr);
    auto* component = hostXml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (ours, block);
    component->deleteAllTextElements();
    component->addTextElement (block.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (*hostXml, hostState);
    plugin.setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
}

double storedValue (const juce::MemoryBlock& hostState, const char* id)
{
    const auto xml = ownState (hostState);
    if (xml == nullptr)
        return -3.0;
    for (auto* param : xml->getChildIterator())
        if (param->getStringAttribute ("id") == id)
            return param->getDoubleAttribute ("value");
    return -4.0;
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
    ASSERT_GT (params.size(), kNumHostParams + 1);
    std::cout << "hosted parameters: " << params.size() << ", after ours: " << params[kNumHostParams]->getName (100)
              << ", " << params[kNumHostParams + 1]->getName (100) << std::endl;
    for (int i = 0; i < kNumParams; ++i)
    {
        EXPECT_EQ (params[i]->getName (100), juce::String (kParamSpecs[i].name)) << i;
        if (kParamSpecs[i].kind == ParamKind::Choice)
            EXPECT_EQ (params[i]->getNumSteps(), int (kParamSpecs[i].max) + 1) << kParamSpecs[i].id;
    }
    for (int i = kNumParams; i < kNumHostParams; ++i)
        EXPECT_EQ (params[i]->getName (100), juce::String (hostParamSpec (i).name)) << i;
    EXPECT_TRUE (params[kNumHostParams]->getName (100).containsIgnoreCase ("bypass"));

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
        auto layout = plugin->getBusesLayout();
        layout.outputBuses.getReference (0) = set;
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

TEST (Vst3Host, OffersFifteenMoreStereoOutputsDisabledUntilAsked)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getBusCount (false), 16);
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 2);
    for (int bus = 1; bus < 16; ++bus)
    {
        EXPECT_EQ (plugin->getBus (false, bus)->getName(), "Out " + juce::String (bus + 1));
        EXPECT_FALSE (plugin->getBus (false, bus)->isEnabledByDefault());
    }
    EXPECT_TRUE (plugin->enableAllBuses());
    EXPECT_EQ (plugin->getTotalNumOutputChannels(), 32);
}

// In kit mode, automating pad 7's pitch changes what pad 7 plays and nothing
// that pad 6 plays.
TEST (Vst3Host, AutomatingAPadsSoundChangesThatPadOnly)
{
    auto render = [] (bool automate, int note) {
        auto plugin = loadPlugin();
        auto ours = ownState ([&] {
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            return state;
        }());
        EXPECT_NE (ours, nullptr);
        ours->createNewChildElement ("KIT")->setAttribute ("mode", 1);
        setOwnState (*plugin, *ours);
        if (automate)
        {
            auto* pitch = plugin->getParameters()[findHostParamIndex ("p7_tonePitch")];
            pitch->setValue (pitch->getValue() * 0.5f + 0.1f);
        }
        plugin->prepareToPlay (48000, 2048);
        juce::AudioBuffer<float> buffer (2, 2048);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);
        plugin->processBlock (buffer, midi);
        return buffer;
    };
    auto same = [] (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b) {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (ch, i) != b.getSample (ch, i))
                    return false;
        return true;
    };
    const auto pad7 = render (false, 48), pad7Automated = render (true, 48);
    const auto pad6 = render (false, 45), pad6Automated = render (true, 45);
    EXPECT_GT (pad7.getMagnitude (0, 2048), 0.0f);
    EXPECT_FALSE (same (pad7, pad7Automated));
    EXPECT_TRUE (same (pad6, pad6Automated));
}

// Hosts compensate the limiter's look-ahead when they are told of it.
TEST (Vst3Host, ReportsTheLimitersLookAheadAsLatency)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    // The plug-in knows its rate once activated, and tells the host through a
    // component restart, which reaches the host on its message thread.
    plugin->prepareToPlay (48000, 512);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_EQ (plugin->getLatencySamples(), 73);

    plugin->getParameters()[kLimOn]->setValue (0.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi); // the change reaches the plug-in with the next call
    juce::MessageManager::getInstance()->runDispatchLoopUntil (400);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    plugin->releaseResources();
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

TEST (Vst3Host, ProgramListShowsTheFactoryPresetsAndAppliesThem)
{
    auto plugin = loadPlugin();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (plugin->getNumPrograms(), 276);
    EXPECT_EQ (plugin->getProgramName (0), "SDS-V KICK");
    EXPECT_EQ (plugin->getProgramName (275), "FUNK BASS");
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
        EXPECT_TRUE (plugin->getProgramName (i).isNotEmpty()) << i;

    EXPECT_EQ (plugin->getParameters()[kTonePitch]->getCurrentValueAsText(), "40 Hz"); // first preset applied
    plugin->setCurrentProgram (8);                                                     // "EURO KICK"
    // The program change reaches the plug-in with the next processing call.
    plugin->prepareToPlay (48000, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (plugin->getCurrentProgram(), 8);
    // The plug-in's own state tells what it now plays.
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    EXPECT_NEAR (storedValue (state, "tonePitch"), 34.0, 1e-3);
    EXPECT_NEAR (storedValue (state, "toneShape"), 10.0, 1e-3);
}

TEST (Vst3Host, StateAndProgramsSurviveTheWrapper)
{
    auto source = loadPlugin();
    ASSERT_NE (source, nullptr);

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
} // namespace kavorex
