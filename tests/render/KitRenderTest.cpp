// Kits through the render tool: stems that line up and are dry, and a kit
// export whose SFZ file maps every rendered hit.

#include "RenderTestSupport.h"
#include "tests/plugin/ProcessorTestUtils.h"
#include "render/ProcessorSetup.h"
#include "render/RenderOptions.h"

#include <gtest/gtest.h>

#include <map>

namespace kavorex
{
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

// The value an opcode has for each region of an SFZ text, "" where none is set:
// a region inherits from its group, the group from its master, the master from
// the global header, the nearest setting winning.
std::vector<juce::String> opcodeForEachRegion (const juce::String& sfz, const juce::String& opcode)
{
    const juce::StringArray levels { "<global>", "<master>", "<group>", "<region>" };
    std::map<juce::String, juce::String> set[4];
    int current = -1;
    std::vector<juce::String> values;
    const auto closeRegion = [&] {
        if (current != 3)
            return;
        juce::String value;
        for (int level = 0; level < 4; ++level)
            if (const auto found = set[level].find (opcode); found != set[level].end())
                value = found->second;
        values.push_back (value);
    };
    juce::StringArray lines;
    lines.addLines (sfz);
    for (const auto& line : lines)
        for (const auto& token : juce::StringArray::fromTokens (line.upToFirstOccurrenceOf ("//", false, false), false))
        {
            if (token.startsWith ("<"))
            {
                closeRegion();
                current = levels.indexOf (token);
                for (int level = std::max (current, 0); level < 4; ++level)
                    set[level].clear();
            }
            else if (current >= 0)
                set[current][token.upToFirstOccurrenceOf ("=", false, false)] =
                    token.fromFirstOccurrenceOf ("=", false, false);
        }
    closeRegion();
    return values;
}

// Every WAV file of a folder and its subfolders, by path inside it, with its samples.
std::map<juce::String, juce::AudioBuffer<float>> wavFilesIn (const juce::File& folder)
{
    std::map<juce::String, juce::AudioBuffer<float>> files;
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.wav"))
        files[file.getRelativePathFrom (folder)] = readWav (file).audio;
    return files;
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

TEST (KitRender, StemsAndTheirMixIgnoreMuteAndSolo)
{
    ScratchFolder scratch;
    const juce::StringArray performance { "--kit",      "analog circuit", "--note",    "0:36:110", "--note",
                                          "0.1:38:100", "--note",         "0.2:42:90", "--length", "0.5" };
    auto plain = performance, switched = performance;
    plain.addArray ({ "--stems", scratch.path ("plain") });
    // Pad 2 muted, pad 3 soloed: in the kit only pad 3 would sound.
    switched.addArray ({ "--set", "p2_mute=1", "--set", "p3_solo=1", "--stems", scratch.path ("switched") });
    const auto plainRun = runTool (plain);
    const auto switchedRun = runTool (switched);
    ASSERT_EQ (plainRun.status, kStatusOk) << plainRun.err;
    ASSERT_EQ (switchedRun.status, kStatusOk) << switchedRun.err;
    EXPECT_EQ (plainRun.out.find ("mute and solo"), std::string::npos) << plainRun.out;
    EXPECT_NE (switchedRun.out.find ("mute and solo ignored: pads 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 "
                                     "rendered all the same\n"),
               std::string::npos)
        << switchedRun.out;

    const auto expected = wavFilesIn (scratch.file ("plain"));
    const auto written = wavFilesIn (scratch.file ("switched"));
    ASSERT_EQ (expected.size(), 4u); // the mix and the three pads played
    ASSERT_EQ (written.size(), expected.size());
    for (const auto& [name, audio] : expected)
    {
        ASSERT_EQ (written.count (name), 1u) << name;
        EXPECT_TRUE (sameSamples (written.at (name), audio)) << name;
    }
}

TEST (KitRender, ExportWritesEachPadAtFiveVelocitiesAndAnSfzMappingThem)
{
    ScratchFolder scratch;
    // Pads 3..16 muted and pad 2 soloed: every pad is exported all the same.
    juce::StringArray args { "--kit", "Foundry", "--pad-note", "2=40",         "--pad-choke",
                             "2=3",   "--set",   "p2_solo=1",  "--export-kit", scratch.path ("export") };
    for (int pad = 3; pad <= kNumPads; ++pad)
        args.addArray ({ "--set", "p" + juce::String (pad) + "_mute=1" });
    const auto run = runTool (args);
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    EXPECT_NE (run.out.find ("mute and solo ignored: pads 1, 3, 4, "), std::string::npos) << run.out;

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
    EXPECT_EQ (regions, kNumPads * 5);
    EXPECT_TRUE (sfz.contains ("<region> key=54 lovel=1 hivel=25 sample=16_METAL_SCRAPE/16_METAL_SCRAPE_v25.wav"))
        << sfz;
    // The hits carry their velocity: no region may scale them by it again.
    const auto veltrack = opcodeForEachRegion (sfz, "amp_veltrack");
    EXPECT_EQ (veltrack.size(), static_cast<size_t> (regions));
    for (size_t region = 0; region < veltrack.size(); ++region)
        EXPECT_EQ (veltrack[region], "0") << "region " << region;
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

// A pad's send through --set and its tune through --pad-tune reach the pad's
// parameters; a tune beyond two octaves is refused.
TEST (KitRender, PadSendAndTuneFromTheCommandLine)
{
    const auto parsed =
        parseCommandLine ({ "--kit", "Foundry", "--set", "p7_send=30", "--pad-tune", "7=-5", "-o", "unused.wav" });
    ASSERT_TRUE (parsed.error.isEmpty()) << parsed.error;
    KavorexProcessor processor;
    juce::String error;
    ASSERT_TRUE (configureProcessor (processor, parsed.options, error)) << error;
    auto plain = [&] (const char* id) { return processor.parameters().getRawParameterValue (id)->load(); };
    EXPECT_EQ (plain ("p7_send"), 30.0f);
    EXPECT_EQ (plain ("p7_tune"), -5.0f);
    EXPECT_EQ (plain ("p6_tune"), 0.0f);

    for (const char* wrong : { "7=25", "7=-25", "7=2.5", "17=1" })
        EXPECT_FALSE (parseCommandLine ({ "--pad-tune", wrong, "-o", "unused.wav" }).error.isEmpty()) << wrong;
}
} // namespace kavorex
