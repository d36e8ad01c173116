// The kit seen from a host: its parameters, its outputs, its state and the
// presets it loads.

#include "ProcessorTestUtils.h"

#include "plugin/ParamLayout.h"
#include "plugin/ParamChangeFlags.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
float plainValue (const KavorexProcessor& processor, int hostIndex)
{
    return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load();
}

juce::MidiBuffer noteAt (int note, int channel = 1)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (channel, note, (juce::uint8) 100), 0);
    return midi;
}

// Peak of each stereo output's channels in a block.
std::vector<float> outputPeaks (const juce::AudioBuffer<float>& buffer)
{
    std::vector<float> peaks;
    for (int channel = 0; channel + 1 < buffer.getNumChannels(); channel += 2)
        peaks.push_back (std::max (buffer.getMagnitude (channel, 0, buffer.getNumSamples()),
                                   buffer.getMagnitude (channel + 1, 0, buffer.getNumSamples())));
    return peaks;
}
} // namespace

TEST (KitParameters, PadsAppendTheirSoundsThenMuteAndSolo)
{
    KavorexProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), kNumHostParams);

    struct Expected
    {
        int index;
        const char* id;
        const char* name;
    };
    for (const auto& e :
         { Expected { 97, "masterVol", "Volume" }, Expected { 98, "p2_toneWave", "P2 Wave" },
           Expected { 99, "p2_tonePitch", "P2 Pitch" }, Expected { 98 + 5 * 52 + 1, "p7_tonePitch", "P7 Pitch" },
           Expected { 877, "p16_pan", "P16 Pan" }, Expected { 878, "p1_mute", "P1 Mute" },
           Expected { 879, "p1_solo", "P1 Solo" }, Expected { 909, "p16_solo", "P16 Solo" } })
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[e.index]);
        ASSERT_NE (ranged, nullptr) << e.index;
        EXPECT_EQ (ranged->getParameterID(), juce::String (e.id)) << e.index;
        EXPECT_EQ (ranged->getName (100), juce::String (e.name)) << e.index;
        EXPECT_EQ (findHostParamIndex (e.id), e.index);
    }
    EXPECT_EQ (findHostParamIndex ("p17_tonePitch"), -1);
    EXPECT_EQ (findHostParamIndex ("p1_tonePitch"), -1); // pad 1 keeps the plain ids

    // Every pad's sound row has its table row's range, default and texts.
    for (int pad = 1; pad < kNumPads; ++pad)
        for (int row = 0; row < kNumPadSoundParams; ++row)
        {
            auto* ours = dynamic_cast<juce::RangedAudioParameter*> (params[padSoundParam (pad, row)]);
            auto* table = dynamic_cast<juce::RangedAudioParameter*> (params[row]);
            ASSERT_TRUE (ours != nullptr && table != nullptr);
            EXPECT_EQ (ours->getNormalisableRange().start, table->getNormalisableRange().start);
            EXPECT_EQ (ours->getNormalisableRange().end, table->getNormalisableRange().end);
            EXPECT_EQ (ours->getDefaultValue(), table->getDefaultValue()) << ours->getParameterID();
            EXPECT_EQ (ours->getText (0.3f, 100), table->getText (0.3f, 100)) << ours->getParameterID();
            EXPECT_EQ (padOfHostParam (padSoundParam (pad, row)), pad);
        }
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        EXPECT_EQ (params[padMuteParam (pad)]->getDefaultValue(), 0.0f);
        EXPECT_EQ (padOfHostParam (padSoloParam (pad)), pad);
    }
    EXPECT_EQ (padOfHostParam (kMasterVol), -1);
}

// Every pad's reverb send and tune follow the switches, pad 1's too.
TEST (KitParameters, SendsAndTunesFollowTheSwitches)
{
    KavorexProcessor processor;
    const auto& params = processor.getParameters();
    struct Expected
    {
        int index;
        const char* id;
        const char* name;
    };
    for (const auto& e : { Expected { 910, "p1_send", "P1 Send" }, Expected { 911, "p1_tune", "P1 Tune" },
                           Expected { 922, "p7_send", "P7 Send" }, Expected { 923, "p7_tune", "P7 Tune" },
                           Expected { 941, "p16_tune", "P16 Tune" } })
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[e.index]);
        ASSERT_NE (ranged, nullptr) << e.index;
        EXPECT_EQ (ranged->getParameterID(), juce::String (e.id)) << e.index;
        EXPECT_EQ (ranged->getName (100), juce::String (e.name)) << e.index;
        EXPECT_EQ (findHostParamIndex (e.id), e.index);
    }
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto* send = dynamic_cast<juce::RangedAudioParameter*> (params[padSendParam (pad)]);
        auto* tune = dynamic_cast<juce::RangedAudioParameter*> (params[padTuneParam (pad)]);
        ASSERT_TRUE (send != nullptr && tune != nullptr);
        EXPECT_EQ (send->convertFrom0to1 (send->getDefaultValue()), 100.0f);
        EXPECT_EQ (send->getNormalisableRange().start, 0.0f);
        EXPECT_EQ (tune->convertFrom0to1 (tune->getDefaultValue()), 0.0f);
        EXPECT_EQ (tune->getNormalisableRange().start, -24.0f);
        EXPECT_EQ (tune->getNormalisableRange().end, 24.0f);
        EXPECT_EQ (padOfHostParam (padSendParam (pad)), pad);
        EXPECT_EQ (padOfHostParam (padTuneParam (pad)), pad);
    }
    EXPECT_EQ (params[padSendParam (6)]->getText (0.3f, 100), "30%");
    EXPECT_EQ (params[padTuneParam (6)]->getText (params[padTuneParam (6)]->getValueForText ("7"), 100), "+7.0 st");

    // a block later the engine has them
    setPlainValue (processor, "p7_send", 30.0f);
    setPlainValue (processor, "p7_tune", -5.0f);
    processor.prepareToPlay (48000.0, 512);
    renderBlock (processor, 2, 64);
    EXPECT_EQ (processor.engine().padSettings (6).send, 30.0f);
    EXPECT_EQ (processor.engine().padSettings (6).tune, -5);
}

// A pad's send and tune go with its sound when it is copied, swapped or cleared.
TEST (KitPads, SendAndTuneTravelWithThePadsContents)
{
    KavorexProcessor processor;
    processor.setKitMode (true);
    setPlainValue (processor, "p2_send", 25.0f);
    setPlainValue (processor, "p2_tune", 7.0f);
    processor.swapPads (1, 4);
    EXPECT_EQ (plainValue (processor, padSendParam (4)), 25.0f);
    EXPECT_EQ (plainValue (processor, padTuneParam (4)), 7.0f);
    EXPECT_EQ (plainValue (processor, padSendParam (1)), 100.0f);
    EXPECT_EQ (plainValue (processor, padTuneParam (1)), 0.0f);

    processor.setPadContents (9, processor.padContents (4));
    EXPECT_EQ (plainValue (processor, padSendParam (9)), 25.0f);
    EXPECT_EQ (plainValue (processor, padTuneParam (9)), 7.0f);

    processor.initPad (4);
    EXPECT_EQ (plainValue (processor, padSendParam (4)), 100.0f);
    EXPECT_EQ (plainValue (processor, padTuneParam (4)), 0.0f);
}

// The audio thread reads only the groups of parameters that changed.
TEST (KitParameters, AChangeMarksOnlyItsGroup)
{
    KavorexProcessor processor;
    ParamChangeFlags flags (processor.parameters());
    flags.take();
    EXPECT_EQ (flags.take(), 0u);

    struct Case
    {
        const char* id;
        float value;
        uint32_t group;
    };
    for (const auto& c :
         { Case { "tonePitch", 300.0f, ParamChangeFlags::kOwnRows },
           Case { "revAmount", 40.0f, ParamChangeFlags::kOwnRows }, Case { "p7_tonePitch", 300.0f, 1u << 6 },
           Case { "p16_pan", 20.0f, 1u << 15 }, Case { "p3_mute", 1.0f, ParamChangeFlags::kPadSwitches } })
    {
        setPlainValue (processor, c.id, c.value);
        EXPECT_EQ (flags.take(), c.group) << c.id;
        setPlainValue (processor, c.id, c.value); // the same value again changes nothing
        EXPECT_EQ (flags.take(), 0u) << c.id;
    }
}

TEST (KitParameters, AutomatingAPadsSoundChangesThatPadOnly)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    processor.setKitMode (true);
    renderBlock (processor, 2, 256);
    std::vector<float> before;
    std::vector<int32_t> pitchBefore;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        before.push_back (processor.engine().padParameter (pad, kTonePitch));
        pitchBefore.push_back (processor.engine().padVoiceParams (pad).basePitch);
    }

    setPlainValue (processor, "p7_tonePitch", 333.0f);
    renderBlock (processor, 2, 256);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        EXPECT_EQ (processor.engine().padParameter (pad, kTonePitch), pad == 6 ? 333.0f : before[size_t (pad)]) << pad;
        EXPECT_EQ (processor.engine().padVoiceParams (pad).basePitch == pitchBefore[size_t (pad)], pad != 6) << pad;
    }
}

TEST (KitOutputs, APadPlaysOnItsOutputOnlyWhileTheHostHasItEnabled)
{
    for (bool enabled : { false, true })
    {
        KavorexProcessor processor;
        if (enabled)
        {
            ASSERT_TRUE (processor.enableAllBuses());
        }
        processor.prepareToPlay (48000.0, 512);
        processor.setKitMode (true);
        PadSettings kick = processor.kit().pad (0);
        kick.output = 1; // Out 2
        processor.kit().setPad (0, kick);

        const int channels = processor.getTotalNumOutputChannels();
        EXPECT_EQ (channels, enabled ? 2 * kNumOutputs : 2);
        juce::AudioBuffer<float> buffer (channels, 512);
        buffer.clear();
        auto midi = noteAt (36);
        processor.processBlock (buffer, midi);
        const auto peaks = outputPeaks (buffer);
        EXPECT_EQ (peaks[0] > 0.0f, ! enabled) << "Main, Out 2 enabled: " << enabled;
        if (enabled)
        {
            EXPECT_GT (peaks[1], 0.0f);
            for (size_t output = 2; output < peaks.size(); ++output)
                EXPECT_EQ (peaks[output], 0.0f) << "Out " << output + 1;
        }
    }
}

TEST (KitOutputs, TheStandaloneLayoutAndBadLayoutsAreRefused)
{
    KavorexProcessor processor;
    EXPECT_EQ (processor.getBusCount (false), kNumOutputs);
    EXPECT_EQ (processor.getBus (false, 1)->getName(), "Out 2");
    EXPECT_FALSE (processor.getBus (false, 1)->isEnabledByDefault());
    auto layout = processor.getBusesLayout();
    layout.outputBuses.getReference (3) = juce::AudioChannelSet::mono();
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout));
    layout.outputBuses.getReference (3) = juce::AudioChannelSet::stereo();
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layout));
}

TEST (KitState, AKitComesBackExactly)
{
    KavorexProcessor source;
    juce::Random random (2024);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    source.setKitMode (true);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        PadSettings routing;
        routing.note = random.nextInt (128);
        routing.channel = random.nextInt (17);
        routing.output = random.nextInt (kNumOutputs);
        routing.chokeGroup = random.nextInt (kNumChokeGroups + 1);
        source.kit().setPad (pad, routing);
        source.kit().setPadName (pad, "Sound <" + juce::String (pad) + "> & \"more\"");
    }
    source.selectPad (11);
    const auto saved = saveState (source);

    KavorexProcessor restored;
    restoreState (restored, saved);
    for (int i = 0; i < kNumHostParams; ++i)
        ASSERT_EQ (plainValue (restored, i), plainValue (source, i)) << hostParamSpec (i).id;
    EXPECT_TRUE (restored.kit().kitMode());
    EXPECT_EQ (restored.kit().selectedPad(), 11);
    EXPECT_EQ (restored.presets().soundTarget(), 11);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const PadSettings a = source.kit().pad (pad), b = restored.kit().pad (pad);
        EXPECT_EQ (a.note, b.note);
        EXPECT_EQ (a.channel, b.channel);
        EXPECT_EQ (a.output, b.output);
        EXPECT_EQ (a.chokeGroup, b.chokeGroup);
        EXPECT_EQ (restored.kit().padName (pad), source.kit().padName (pad));
    }
    EXPECT_EQ (saveState (restored), saved);
}

// A state from before kits is exactly what a kit-off instance with untouched
// pads writes, and loading one resets whatever kit the instance held.
TEST (KitState, AStateWithoutAKitIsAsBeforeAndResetsTheKit)
{
    KavorexProcessor plain;
    const auto saved = saveState (plain);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), kNumParams);
    EXPECT_EQ (xml->getChildByName ("KIT"), nullptr);

    KavorexProcessor kitted;
    kitted.setKitMode (true);
    kitted.selectPad (4);
    PadSettings moved = kitted.kit().pad (2);
    moved.note = 90;
    kitted.kit().setPad (2, moved);
    setPlainValue (kitted, "p5_toneLevel", 3.0f);
    setPlainValue (kitted, "p2_mute", 1.0f);
    setPlainValue (kitted, "p1_send", 20.0f);
    setPlainValue (kitted, "p9_tune", -3.0f);
    restoreState (kitted, saved);
    EXPECT_FALSE (kitted.kit().kitMode());
    EXPECT_TRUE (kitted.kit().isDefault());
    EXPECT_EQ (kitted.presets().soundTarget(), -1);
    for (int i = kNumParams; i < kNumHostParams; ++i)
        ASSERT_EQ (plainValue (kitted, i), hostParamSpec (i).defaultValue) << hostParamSpec (i).id;
    EXPECT_EQ (saveState (kitted), saved);
}

TEST (KitState, WildKitFieldsAreHeldToTheirRanges)
{
    KavorexProcessor processor;
    auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (processor).getData(),
                                                       static_cast<int> (saveState (processor).getSize()));
    ASSERT_NE (xml, nullptr);
    auto* kit = xml->createNewChildElement ("KIT");
    kit->setAttribute ("mode", "7");
    kit->setAttribute ("selected", "-40");
    auto addPad = [kit] (const char* index, const char* note, const char* channel, const char* output,
                         const char* choke, const juce::String& name) {
        auto* pad = kit->createNewChildElement ("PAD");
        pad->setAttribute ("index", index);
        pad->setAttribute ("note", note);
        pad->setAttribute ("channel", channel);
        pad->setAttribute ("output", output);
        pad->setAttribute ("choke", choke);
        pad->setAttribute ("name", name);
    };
    addPad ("0", "900", "-3", "99", "12", juce::String::repeatedString ("x", 100));
    addPad ("1", "nan", "5", "2", "3", "   ");
    addPad ("16", "40", "1", "1", "1", "beyond the last pad");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    restoreState (processor, block);

    EXPECT_TRUE (processor.kit().kitMode());
    EXPECT_EQ (processor.kit().selectedPad(), 0);
    const PadSettings first = processor.kit().pad (0), second = processor.kit().pad (1);
    EXPECT_EQ (first.note, 127);
    EXPECT_EQ (first.channel, 0);
    EXPECT_EQ (first.output, kNumOutputs - 1);
    EXPECT_EQ (first.chokeGroup, kNumChokeGroups);
    EXPECT_EQ (processor.kit().padName (0).length(), kMaxPadNameLength);
    EXPECT_EQ (second.note, defaultPadSettings (1).note);
    EXPECT_EQ (second.output, 2);
    EXPECT_EQ (processor.kit().padName (1), "Pad 2");
}

TEST (KitPresets, APresetLoadsOntoTheSelectedPadAndItsEffectsOnlyWhenAsked)
{
    KavorexProcessor processor;
    auto& presets = processor.presets();
    const auto& bank = presets.currentBankRef().presets;
    ASSERT_GT (bank.size(), 10u);
    const float ownPitch = plainValue (processor, kTonePitch);
    const float reverb = plainValue (processor, kRevAmount);

    processor.setKitMode (true);
    EXPECT_EQ (processor.kit().padName (0), bank[0].name); // pad 1 named after the sound it held
    processor.selectPad (6);
    const int chosen = 9;
    presets.loadPreset (chosen);
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        const auto* found = bank[chosen].values.findRow (row);
        const float expected = found == nullptr ? kParamSpecs[row].defaultValue : *found;
        ASSERT_EQ (plainValue (processor, padSoundParam (6, row)), clampParamValue (row, expected))
            << kParamSpecs[row].id;
    }
    EXPECT_EQ (plainValue (processor, kTonePitch), ownPitch);
    EXPECT_EQ (plainValue (processor, kRevAmount), reverb);
    EXPECT_EQ (processor.kit().padName (6), bank[chosen].name);

    // A host program acts on the selected pad too; "with effects" also sets the master section.
    processor.setCurrentProgram (chosen + 1);
    EXPECT_EQ (processor.kit().padName (6), bank[chosen + 1].name);
    EXPECT_EQ (plainValue (processor, kRevAmount), reverb);
    presets.loadPreset (chosen + 2, true);
    const auto* rev = bank[chosen + 2].values.findRow (kRevAmount);
    EXPECT_EQ (plainValue (processor, kRevAmount),
               clampParamValue (kRevAmount, rev == nullptr ? kParamSpecs[kRevAmount].defaultValue : *rev));
    EXPECT_EQ (plainValue (processor, kTonePitch), ownPitch);
}

TEST (KitPresets, AFactoryKitPlaysEachPadOnItsNote)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    processor.loadFactoryKit (0);
    EXPECT_TRUE (processor.kit().kitMode());
    EXPECT_EQ (processor.kit().kitName(), "Analog Circuit");
    EXPECT_EQ (processor.kit().padName (0), "SD-8 THUD");
    renderBlock (processor, 2, 512);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        processor.engineForTesting().allSoundOff();
        const auto block = renderBlock (processor, 2, 512, noteAt (processor.kit().pad (pad).note));
        EXPECT_GT (block.getMagnitude (0, 512), 0.0f) << processor.kit().padName (pad);
    }
    processor.engineForTesting().allSoundOff();
    renderBlock (processor, 2, 512); // the faded voices end
    EXPECT_EQ (renderBlock (processor, 2, 512, noteAt (60)).getMagnitude (0, 512), 0.0f);
}
} // namespace kavorex
