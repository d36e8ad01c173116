#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
// Renders a quiet hit of the first factory preset (its peak far below the
// limiter's ceiling, so the limiter only delays it) for the given length.
juce::AudioBuffer<float> quietHit (double rate, bool limiterOn, int channels, int samples)
{
    KavorexProcessor processor;
    if (channels == 1)
    {
        auto layout = processor.getBusesLayout();
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
        processor.setBusesLayout (layout);
    }
    setPlainValue (processor, "level", 5.0f);
    setPlainValue (processor, "limOn", limiterOn ? 1.0f : 0.0f);
    processor.prepareToPlay (rate, 256);
    juce::AudioBuffer<float> out (channels, samples);
    for (int start = 0; start < samples; start += 256)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 10);
        auto block = renderBlock (processor, channels, 256, midi);
        for (int ch = 0; ch < channels; ++ch)
            out.copyFrom (ch, start, block, ch, 0, std::min (256, samples - start));
    }
    return out;
}

int reportedLatency (double rate)
{
    KavorexProcessor processor;
    setPlainValue (processor, "limOn", 1.0f);
    processor.prepareToPlay (rate, 256);
    return processor.getLatencySamples();
}
} // namespace

// A host that compensates the reported latency shifts the output back by
// exactly that much: the limiter's delay must be the number it reports, or
// every hit lands off the grid by the difference.
TEST (HostFacing, TheOutputIsLateByExactlyTheLatencyReported)
{
    for (const auto& [rate, channels] :
         { std::pair { 44100.0, 2 }, std::pair { 48000.0, 1 }, std::pair { 96000.0, 2 } })
    {
        const int latency = reportedLatency (rate);
        ASSERT_GT (latency, 0) << rate;
        const int length = 4096;
        const auto dry = quietHit (rate, false, channels, length);
        const auto limited = quietHit (rate, true, channels, length);
        ASSERT_GT (dry.getMagnitude (0, length), 0.0f) << rate;
        for (int ch = 0; ch < channels; ++ch)
        {
            for (int i = 0; i < latency; ++i)
                ASSERT_EQ (limited.getSample (ch, i), 0.0f) << rate << " sample " << i;
            for (int i = latency; i < length; ++i)
                ASSERT_EQ (limited.getSample (ch, i), dry.getSample (ch, i - latency)) << rate << " sample " << i;
        }
    }
}

// What a host shows for the outputs: Main, then the kit's outputs by the
// numbers a pad's output setting uses (1 is Main), all stereo, only Main on
// at first; every layout a host may pick from them is taken, and no other.
TEST (HostFacing, TheBusesAreMainThenTheKitsOutputsInTheirOrder)
{
    KavorexProcessor processor;
    EXPECT_EQ (processor.getBusCount (true), 0); // an instrument: no audio input
    ASSERT_EQ (processor.getBusCount (false), kNumOutputs);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    for (int bus = 0; bus < kNumOutputs; ++bus)
    {
        const auto* output = processor.getBus (false, bus);
        if (bus > 0)
        {
            EXPECT_EQ (output->getName(), "Out " + juce::String (bus + 1));
        }
        EXPECT_EQ (output->getDefaultLayout(), juce::AudioChannelSet::stereo()) << bus;
        EXPECT_EQ (output->isEnabledByDefault(), bus == 0) << bus;
        PadSettings routed;
        routed.output = bus;
        EXPECT_EQ (routed.clamped().output, bus); // a pad can be routed to every bus
    }
    PadSettings beyond;
    beyond.output = kNumOutputs;
    EXPECT_EQ (beyond.clamped().output, kNumOutputs - 1); // and to none beyond

    const auto defaults = processor.getBusesLayout();
    EXPECT_TRUE (processor.checkBusesLayoutSupported (defaults));
    struct Case
    {
        const char* what;
        int bus;
        juce::AudioChannelSet set;
        bool taken;
    };
    const Case cases[] = {
        { "Main mono", 0, juce::AudioChannelSet::mono(), true },
        { "Main 5.1", 0, juce::AudioChannelSet::create5point1(), false },
        { "Main off", 0, juce::AudioChannelSet::disabled(), false },
        { "Out 2 on", 1, juce::AudioChannelSet::stereo(), true },
        { "Out 16 on", kNumOutputs - 1, juce::AudioChannelSet::stereo(), true },
        { "Out 5 mono", 4, juce::AudioChannelSet::mono(), false },
    };
    for (const auto& c : cases)
    {
        auto layout = defaults;
        layout.outputBuses.getReference (c.bus) = c.set;
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.taken) << c.what;
    }
    auto all = defaults;
    for (auto& set : all.outputBuses)
        set = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (processor.setBusesLayout (all));
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2 * kNumOutputs);
}

// The host's program list is the current bank, whichever it is: as many
// programs as presets (one, "INIT", for an empty bank, since hosts expect at
// least one), under the presets' names, and the current program always one
// of them.
TEST (HostFacing, TheProgramsAreTheCurrentBanksPresets)
{
    struct Case
    {
        const char* what;
        std::vector<juce::String> names; // empty: the factory bank
    };
    const Case cases[] = { { "factory", {} }, { "two of one name", { "ONE", "ONE" } }, { "empty", {} } };
    for (const auto& c : cases)
    {
        KavorexProcessor processor;
        auto& presets = processor.presets();
        const bool factory = std::string (c.what) == "factory";
        if (! factory)
        {
            Bank bank { "Mine", {}, true, {} };
            for (const auto& name : c.names)
                bank.presets.push_back ({ name, "Kick", {} });
            presets.selectBank (presets.addSessionBank (std::move (bank)));
        }
        const auto& bank = presets.currentBankRef();
        const int count = static_cast<int> (bank.presets.size());
        ASSERT_EQ (processor.getNumPrograms(), std::max (1, count)) << c.what;
        if (factory)
        {
            EXPECT_EQ (count, 276);
        }
        for (int i = 0; i < count; ++i)
            EXPECT_EQ (processor.getProgramName (i), bank.presets[static_cast<size_t> (i)].name) << c.what << i;
        if (count == 0)
        {
            EXPECT_EQ (processor.getProgramName (0), "INIT");
        }

        for (const int program : { count - 1, 0 })
        {
            processor.setCurrentProgram (program);
            const int current = processor.getCurrentProgram();
            EXPECT_EQ (current, std::max (0, program)) << c.what;
            EXPECT_EQ (processor.getProgramName (current), presets.getCurrentPresetName()) << c.what;
        }
        presets.initPreset(); // no preset current: the host still sees one of the list
        const int current = processor.getCurrentProgram();
        EXPECT_TRUE (current >= 0 && current < processor.getNumPrograms()) << c.what;
    }
}

TEST (Processor, PrepareSizesTheEngineAtLeast512)
{
    KavorexProcessor processor;
    processor.prepareToPlay (96000, 64);
    EXPECT_EQ (processor.getBlockCapacity(), 512);
    EXPECT_EQ (processor.engine().oversamplingFactor(), 1);
    processor.prepareToPlay (44100, 4096);
    EXPECT_EQ (processor.getBlockCapacity(), 4096);
    EXPECT_EQ (processor.engine().internalSampleRate(), 88200.0);
}

TEST (Processor, MidiPositionsAreClampedToTheBlock)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 64);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), -5);
    midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 100), 16);
    midi.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 1000);
    renderBlock (processor, 2, 64, midi);

    // ages count internal samples (twice the host rate here)
    EXPECT_EQ (processor.engine().voices()[0].note, 40);
    EXPECT_EQ (processor.engine().voices()[0].age, 128u); // before anything was rendered
    EXPECT_EQ (processor.engine().voices()[1].age, 96u);  // at sample 16
    EXPECT_EQ (processor.engine().voices()[2].note, 70);
    EXPECT_EQ (processor.engine().voices()[2].age, 0u); // after the whole block
}

TEST (Processor, NoteEventsControllersAndWheelsOnAnyChannel)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 128);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (3, 60, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (3, 62, (juce::uint8) 100), 0);
    midi.addEvent (juce::MidiMessage::noteOn (9, 60, (juce::uint8) 0), 4); // velocity 0 = note-off
    midi.addEvent (juce::MidiMessage::pitchWheel (16, 0), 5);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 127), 6);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 0), 7); // ignored
    renderBlock (processor, 2, 128, midi);

    EXPECT_TRUE (processor.engine().voices()[0].released);
    EXPECT_FALSE (processor.engine().voices()[1].released);
    EXPECT_EQ (processor.engineSettings().pitchWheel.load(), -1.0f);
    EXPECT_EQ (processor.engineSettings().modWheel.load(), 1.0f);
    EXPECT_TRUE (processor.engine().voices()[1].active);

    for (int controller : { 120, 123 })
    {
        juce::MidiBuffer more;
        more.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
        more.addEvent (juce::MidiMessage::controllerEvent (16, controller, 0), 10);
        renderBlock (processor, 2, 128, more);
        for (const auto& voice : processor.engine().voices())
            EXPECT_FALSE (voice.active) << "controller " << controller;
    }
}

TEST (Processor, ReadsParametersAndSettingsEveryBlock)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000, 128);
    renderBlock (processor, 2, 16);
    setPlainValue (processor, "tonePitch", 440.0f);
    processor.setEngineMode (2);
    processor.setPolyphony (40);
    processor.setBendRange (12);
    renderBlock (processor, 2, 16);
    EXPECT_NEAR (processor.engine().parameterValues()[kTonePitch], 440.0f, 1e-3f);
    EXPECT_EQ (processor.engine().currentEngineMode(), 2);
    EXPECT_EQ (processor.engine().currentPolyphony(), 16);
    EXPECT_EQ (processor.engine().currentBendRange(), 12);
    EXPECT_EQ (processor.engine().voiceParams().engineMode, 2);
}

namespace
{
juce::MidiBuffer someHits()
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 3);
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 90), 700);
    midi.addEvent (juce::MidiMessage::noteOn (1, 42, (juce::uint8) 60), 1500);
    return midi;
}
} // namespace

TEST (Processor, MonoOutputIsTheAverageOfBothChannels)
{
    KavorexProcessor stereo, mono;
    auto layout = mono.getBusesLayout();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (mono.setBusesLayout (layout));
    stereo.prepareToPlay (48000, 2048);
    mono.prepareToPlay (48000, 2048);

    const auto s = renderBlock (stereo, 2, 2048, someHits());
    const auto m = renderBlock (mono, 1, 2048, someHits());
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (m.getSample (0, i), (s.getSample (0, i) + s.getSample (1, i)) * 0.5f) << i;
}

TEST (Processor, BlocksLargerThanTheCapacityRenderWithoutAGap)
{
    KavorexProcessor whole, split;
    whole.prepareToPlay (44100, 256); // capacity 512, host sends 2048 anyway
    split.prepareToPlay (44100, 256);
    const auto big = renderBlock (whole, 2, 2048, someHits());

    juce::AudioBuffer<float> pieces (2, 2048);
    const auto midi = someHits();
    for (int start = 0; start < 2048; start += 256)
    {
        juce::MidiBuffer part;
        part.addEvents (midi, start, 256, -start);
        auto block = renderBlock (split, 2, 256, part);
        for (int ch = 0; ch < 2; ++ch)
            pieces.copyFrom (ch, start, block, ch, 0, 256);
    }
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (big.getSample (ch, i), pieces.getSample (ch, i)) << ch << " " << i;
}

TEST (Processor, ProcessingBeforePrepareIsSilent)
{
    KavorexProcessor processor;
    juce::AudioBuffer<float> buffer (2, 32);
    buffer.applyGain (0.0f);
    buffer.setSample (0, 0, 1.0f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 32), 0.0f);
}
} // namespace kavorex
