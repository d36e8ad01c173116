// Kits through the render tool: stems that line up and are dry, and a kit
// export whose SFZ file maps every rendered hit.

#include "RenderTestSupport.h"
#include "tests/plugin/ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
// What kit-off mode renders for a factory sound at note 60 with every master
// effect off and the volume at 0 dB: what the sound alone on its own output is.
juce::AudioBuffer<float> dryReference (const char* preset, int velocity, int samples)
{
    KavorexProcessor processor;
    const auto& bank = processor.presets().currentBankRef().presets;
    for (size_t i = 0; i < bank.size(); ++i)
        if (bank[i].name == preset)
            processor.presets().loadPreset (static_cast<int> (i));
    for (const char* id : { "eqOn", "compOn", "limOn", "revOn", "masterVol" })
        setPlainValue (processor, id, 0.0f);
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> out (2, samples);
    for (int start = 0; start < samples; start += 512)
    {
        juce::MidiBuffer midi;
        if (start == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, static_cast<juce::uint8> (velocity)), 0);
        juce::AudioBuffer<float> block (2, 512);
        block.clear();
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            out.copyFrom (c, start, block, c, 0, std::min (512, samples - start));
    }
    return out;
}
} // namespace

TEST (KitRender, StemsLineUpAndEachPadAloneIsDry)
{
    ScratchFolder scratch;
    const auto run = runTool ({ "--kit", "analog circuit", "--note", "0:36:110", "--note", "0.25:38:100", "--note",
                                "0.5:42:90", "--length", "1", "--stems", scratch.path ("stems") });
    ASSERT_EQ (run.status, kStatusOk) << run.err;

    const auto folder = scratch.file ("stems");
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 4); // the mix and the three pads played
    const auto mix = readWav (folder.getChildFile ("Main.wav"));
    ASSERT_TRUE (mix.ok);
    EXPECT_EQ (mix.audio.getNumSamples(), 48000);
    EXPECT_GT (mix.audio.getMagnitude (0, 48000), 0.0f);
    for (const char* stem : { "01 SD-8 THUD.wav", "02 ANALOG SNARE.wav", "03 CLOSED HAT.wav" })
    {
        const auto wav = readWav (folder.getChildFile (stem));
        ASSERT_TRUE (wav.ok) << stem;
        EXPECT_EQ (wav.audio.getNumSamples(), 48000) << stem;
    }
    // The kick is the first hit: its stem is exactly the sound rendered alone and dry.
    EXPECT_TRUE (
        sameSamples (readWav (folder.getChildFile ("01 SD-8 THUD.wav")).audio, dryReference ("SD-8 THUD", 110, 48000)));
}

TEST (KitRender, ExportWritesEachPadAtFiveVelocitiesAndAnSfzMappingThem)
{
    ScratchFolder scratch;
    juce::StringArray args { "--kit",       "Foundry", "--pad-note",   "2=40",
                             "--pad-choke", "2=3",     "--export-kit", scratch.path ("export") };
    for (int pad = 3; pad <= kNumPads; ++pad) // two pads keep the test short
        args.addArray ({ "--set", "p" + juce::String (pad) + "_mute=1" });
    const auto run = runTool (args);
    ASSERT_EQ (run.status, kStatusOk) << run.err;

    const auto folder = scratch.file ("export");
    const auto sfz = folder.getChildFile ("Foundry.sfz").loadFileAsString();
    juce::StringArray lines;
    lines.addLines (sfz);
    int regions = 0;
    for (const auto& line : lines)
        if (line.startsWith ("<region>"))
        {
            ++regions;
            const auto sample = line.fromFirstOccurrenceOf ("sample=", false, false);
            const auto wav = readWav (folder.getChildFile (sample));
            EXPECT_TRUE (wav.ok) << sample;
            EXPECT_GT (wav.audio.getMagnitude (0, wav.audio.getNumSamples()), 0.0f) << sample;
        }
    EXPECT_EQ (regions, 10);
    EXPECT_TRUE (sfz.contains ("<region> key=36 lovel=1 hivel=25 sample=01_DIST_KICK/01_DIST_KICK_v25.wav")) << sfz;
    EXPECT_TRUE (sfz.contains ("key=40 lovel=103 hivel=127 sample=02_TRASH_SNARE/02_TRASH_SNARE_v127.wav")) << sfz;
    EXPECT_TRUE (sfz.contains ("<group> group=1 off_by=1")) << sfz;
    EXPECT_TRUE (sfz.contains ("<group> group=103 off_by=103")) << sfz;

    // A harder hit is louder.
    const auto soft = readWav (folder.getChildFile ("01_DIST_KICK/01_DIST_KICK_v25.wav"));
    const auto hard = readWav (folder.getChildFile ("01_DIST_KICK/01_DIST_KICK_v127.wav"));
    EXPECT_LT (soft.audio.getMagnitude (0, soft.audio.getNumSamples()),
               hard.audio.getMagnitude (0, hard.audio.getNumSamples()));
}
