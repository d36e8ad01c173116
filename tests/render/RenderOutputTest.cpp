// The rendered samples: exactly the processor's own output, repeatable, and
// independent of the host block size.

#include "Renderer.h"
#include "RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavorex
{
namespace
{
void setPlain (KavorexProcessor& processor, const char* id, float value)
{
    auto* param = processor.parameters().getParameter (id);
    param->beginChangeGesture();
    param->setValueNotifyingHost (param->convertTo0to1 (value));
    param->endChangeGesture();
}

int presetIndex (const KavorexProcessor& processor, const juce::String& name)
{
    const auto& presets = processor.presets().currentBankRef().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
            return static_cast<int> (i);
    return -1;
}

// The performance of the reference render below, written as the tool's options.
const juce::StringArray kPerformance {
    "--preset",      "PUNCH KICK",
    "--set",         "toneLevel=63.5",
    "--set",         "revOn=1",
    "--engine-mode", "1",
    "--voices",      "4",
    "--note",        "0:36:120",
    "--note",        "0.01:38:90:0.05",
    "--pitch",       "0.02:12000",
    "--cc",          "0.02:1:64",
    "--note",        "0.1:36:0",
    "--automate",    "0.128:drive=40",
    "--automate",    "0.128:bendRange=7",
    "--rate",        "48000",
    "--block",       "256",
    "--length",      "0.3",
};

// The same performance, driven by hand through processBlock in blocks of 256.
juce::AudioBuffer<float> referenceRender()
{
    KavorexProcessor processor;
    processor.presets().loadPreset (presetIndex (processor, "PUNCH KICK"));
    setPlain (processor, "toneLevel", 63.5f);
    setPlain (processor, "revOn", 1.0f);
    processor.setEngineMode (1);
    processor.setPolyphony (4);
    processor.prepareToPlay (48000.0, 256);

    const int total = 14400, block = 256;
    juce::AudioBuffer<float> result (2, total);
    for (int start = 0; start < total; start += block)
    {
        if (start == 6144) // the first block at or after 0.128 s (sample 6144)
        {
            setPlain (processor, "drive", 40.0f);
            processor.setBendRange (7);
        }
        juce::MidiBuffer midi;
        const auto add = [&] (int sample, const juce::MidiMessage& message) {
            if (sample >= start && sample < start + block)
                midi.addEvent (message, sample - start);
        };
        add (0, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 120));
        add (480, juce::MidiMessage::noteOn (1, 38, (juce::uint8) 90));
        add (960, juce::MidiMessage::pitchWheel (1, 12000));
        add (960, juce::MidiMessage::controllerEvent (1, 1, 64));
        add (2880, juce::MidiMessage::noteOff (1, 38));
        add (4800, juce::MidiMessage::noteOn (1, 36, (juce::uint8) 0));

        juce::AudioBuffer<float> buffer (2, block);
        buffer.clear();
        processor.processBlock (buffer, midi);
        const int count = std::min (block, total - start);
        for (int c = 0; c < 2; ++c)
            result.copyFrom (c, start, buffer, c, 0, count);
    }
    return result;
}

WavContents renderToFile (const ScratchFolder& scratch, const juce::String& name, juce::StringArray args)
{
    args.addArray ({ "-o", scratch.path (name) });
    const auto run = runTool (args);
    EXPECT_EQ (run.status, kStatusOk) << run.err;
    return readWav (scratch.file (name));
}
} // namespace

TEST (RenderOutput, EqualsTheProcessorsOwnOutputBitForBit)
{
    ScratchFolder scratch;
    const auto wav = renderToFile (scratch, "render.wav", kPerformance);
    ASSERT_TRUE (wav.ok);
    EXPECT_TRUE (wav.isFloat);
    EXPECT_EQ (wav.bits, 32);
    EXPECT_EQ (wav.rate, 48000.0);
    EXPECT_EQ (wav.audio.getNumChannels(), 2);
    EXPECT_TRUE (sameSamples (wav.audio, referenceRender()));
}

TEST (RenderOutput, SameCommandGivesIdenticalFiles)
{
    ScratchFolder scratch;
    renderToFile (scratch, "first.wav", kPerformance);
    renderToFile (scratch, "second.wav", kPerformance);
    juce::MemoryBlock first, second;
    ASSERT_TRUE (scratch.file ("first.wav").loadFileAsData (first));
    ASSERT_TRUE (scratch.file ("second.wav").loadFileAsData (second));
    EXPECT_GT (first.getSize(), 14400u * 8u);
    EXPECT_TRUE (first == second);
}

TEST (RenderOutput, BlockSizeDoesNotChangeTheSamples)
{
    ScratchFolder scratch;
    const juce::StringArray performance { "--preset",          "PUNCH KICK", "--note",  "0:36:120", "--note",
                                          "0.0123:40:80:0.02", "--pitch",    "0.005:0", "--cc",     "0.017:1:127" };
    for (const auto* length : { "0.25", "" })
    {
        SCOPED_TRACE (length);
        auto args = performance;
        if (*length != 0)
            args.addArray ({ "--length", length });
        const auto reference = renderToFile (scratch, "512.wav", args);
        for (const auto* block : { "37", "64", "1000", "4096" })
        {
            auto blockArgs = args;
            blockArgs.addArray ({ "--block", block });
            EXPECT_TRUE (
                sameSamples (renderToFile (scratch, juce::String (block) + ".wav", blockArgs).audio, reference.audio))
                << "block " << block;
        }
    }
}

TEST (RenderOutput, LengthIsExactOrRunsUntilSilent)
{
    ScratchFolder scratch;
    EXPECT_EQ (renderToFile (scratch, "fixed.wav", { "--length", "0.5" }).audio.getNumSamples(), 24000);
    EXPECT_EQ (renderToFile (scratch, "rate.wav", { "--length", "0.5", "--rate", "44100" }).audio.getNumSamples(),
               22050);
    // Nothing to play: 0.2 s of silence from the start.
    EXPECT_EQ (renderToFile (scratch, "empty.wav", {}).audio.getNumSamples(), 9600);

    // After the last event the output must have stayed below -90 dBFS for 0.2 s,
    // and the render ends as soon as it has.
    const auto wav = renderToFile (scratch, "tail.wav", { "--note", "0:36:127", "--automate", "0.5:drive=10" });
    const int length = wav.audio.getNumSamples();
    const int lastEvent = 24000, quiet = 9600;
    ASSERT_GE (length, lastEvent + quiet);
    ASSERT_LE (length, 30 * 48000);
    const double threshold = std::pow (10.0, -90.0 / 20.0);
    const auto loud = [&] (int i) {
        return std::abs (wav.audio.getSample (0, i)) >= threshold || std::abs (wav.audio.getSample (1, i)) >= threshold;
    };
    for (int i = length - quiet; i < length; ++i)
        ASSERT_FALSE (loud (i)) << i;
    if (length < 30 * 48000 && length > lastEvent + quiet)
    {
        EXPECT_TRUE (loud (length - quiet - 1));
    }
}

TEST (RenderOutput, IntegerFormatsHoldTheRoundedSamples)
{
    ScratchFolder scratch;
    const auto reference = renderToFile (scratch, "float.wav", kPerformance);
    for (const int bits : { 16, 24 })
    {
        auto args = kPerformance;
        args.addArray ({ "--bits", juce::String (bits) });
        const auto wav = renderToFile (scratch, juce::String (bits) + ".wav", args);
        ASSERT_TRUE (wav.ok);
        EXPECT_FALSE (wav.isFloat);
        EXPECT_EQ (wav.bits, bits);
        ASSERT_EQ (wav.audio.getNumSamples(), reference.audio.getNumSamples());
        const float step = 1.0f / static_cast<float> (1 << (bits - 1));
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < wav.audio.getNumSamples(); ++i)
                ASSERT_NEAR (wav.audio.getSample (c, i), juce::jlimit (-1.0f, 1.0f, reference.audio.getSample (c, i)),
                             step);
    }
}

TEST (RenderOutput, ReplacesAnExistingFileWithTheCompleteRender)
{
    ScratchFolder scratch;
    scratch.file ("out.wav").replaceWithText ("old contents");
    const auto wav = renderToFile (scratch, "out.wav", { "--length", "0.1" });
    ASSERT_TRUE (wav.ok);
    EXPECT_EQ (wav.audio.getNumSamples(), 4800);
    // Nothing but the output is left behind in its folder.
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

// On the grid, a hit starts where it was played whether the limiter (and its
// look-ahead) is on or off.
TEST (RenderOutput, OnTheGridAHitStartsWhereItWasPlayedWithOrWithoutTheLimiter)
{
    ScratchFolder scratch;
    for (const char* preset : { "PUNCH KICK", "CRACK SNARE", "CLOSED HAT" })
        for (const char* rate : { "44100", "48000", "96000" })
        {
            int onsets[2] = { -1, -1 };
            for (int limiter = 0; limiter < 2; ++limiter)
            {
                const auto wav =
                    renderToFile (scratch, "hit.wav",
                                  { "--preset", preset, "--rate", rate, "--set", limiter == 1 ? "limOn=1" : "limOn=0",
                                    "--note", "0.01:60:110", "--length", "0.1", "--compensate" });
                ASSERT_TRUE (wav.ok);
                for (int i = 0; i < wav.audio.getNumSamples() && onsets[limiter] < 0; ++i)
                    if (std::abs (wav.audio.getSample (0, i)) > 1.0e-4f
                        || std::abs (wav.audio.getSample (1, i)) > 1.0e-4f)
                        onsets[limiter] = i;
            }
            SCOPED_TRACE (testing::Message() << preset << " at " << rate << " Hz");
            const int played = static_cast<int> (std::lround (0.01 * std::atof (rate)));
            EXPECT_NEAR (onsets[0], played, 8); // the voice's own onset and the decimator's
            EXPECT_NEAR (onsets[1], onsets[0], 1);
        }
}
} // namespace kavorex
