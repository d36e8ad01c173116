// A kit as a Hydrogen drumkit: drumkit.xml valid against Hydrogen's own
// schema, the pads where Hydrogen plays their notes, five velocity layers
// that Hydrogen does not scale again, the hats in one mute group, flat sample
// names, 6 dB of headroom, and the archive Hydrogen imports and loads.

#include "HydrogenDrumkit.h"
#include "RenderTestSupport.h"
#include "presets/FactoryKits.h"

#include <gtest/gtest.h>

#include <map>

namespace kavorex
{

namespace
{
const juce::File kSchema ("/usr/share/hydrogen/data/xsd/drumkit.xsd");

// The program's path when it is installed, else empty.
juce::String installed (const char* program)
{
    for (const auto& folder :
         juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", ""), ":", ""))
        if (const auto file = juce::File (folder).getChildFile (program); file.existsAsFile())
            return file.getFullPathName();
    return {};
}

struct Ran
{
    int status = -1;
    juce::String output;
};

Ran runProgram (const juce::StringArray& args)
{
    juce::ChildProcess child;
    Ran ran;
    if (! child.start (args, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return ran;
    ran.output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    ran.status = static_cast<int> (child.getExitCode());
    return ran;
}

juce::String text (const juce::XmlElement& parent, const char* tag)
{
    const auto* child = parent.getChildByName (tag);
    return child != nullptr ? child->getAllSubText() : juce::String();
}

std::vector<const juce::XmlElement*> children (const juce::XmlElement& parent, const char* tag)
{
    std::vector<const juce::XmlElement*> found;
    for (const auto* child : parent.getChildWithTagNameIterator (tag))
        found.push_back (child);
    return found;
}

// One export of a factory kit for the whole suite: it renders 80 hits.
class H2DrumkitExport : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        scratch = std::make_unique<ScratchFolder>();
        run = runTool ({ "--kit", "Warehouse Four", "--export-h2drumkit", scratch->path ("h2") });
        sfzRun = runTool ({ "--kit", "Warehouse Four", "--export-kit", scratch->path ("sfz") });
        xml = juce::parseXML (kitFolder().getChildFile ("drumkit.xml"));
    }
    static void TearDownTestSuite()
    {
        xml.reset();
        scratch.reset();
    }

    static juce::File kitFolder() { return scratch->file ("h2").getChildFile ("Warehouse_Four"); }
    static juce::File archive() { return scratch->file ("h2").getChildFile ("Warehouse_Four.h2drumkit"); }
    static std::vector<const juce::XmlElement*> instruments()
    {
        const auto* list = xml != nullptr ? xml->getChildByName ("instrumentList") : nullptr;
        return list != nullptr ? children (*list, "instrument") : std::vector<const juce::XmlElement*>();
    }

    static inline std::unique_ptr<ScratchFolder> scratch;
    static inline ToolRun run, sfzRun;
    static inline std::unique_ptr<juce::XmlElement> xml;
};
} // namespace

TEST_F (H2DrumkitExport, WritesTheKitFolderAndItsArchiveAndNothingElse)
{
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "drumkit_info");
    EXPECT_EQ (xml->getStringAttribute ("xmlns"), "http://www.hydrogen-music.org/drumkit");
    EXPECT_EQ (text (*xml, "name"), "Warehouse Four");
    // The staging folder is gone: only the kit and its archive.
    juce::StringArray names;
    for (const auto& entry : scratch->file ("h2").findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (entry.getFileName());
    names.sort (false);
    EXPECT_EQ (names, (juce::StringArray { "Warehouse_Four", "Warehouse_Four.h2drumkit" }));
    EXPECT_EQ (kitFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories),
               kNumPads * kNumExportVelocities + 1);
}

TEST_F (H2DrumkitExport, PadsStandWhereHydrogenPlaysTheirNotesWithEmptyInstrumentsBetween)
{
    KavorexProcessor probe;
    probe.loadFactoryKit (findFactoryKit ("Warehouse Four"));
    const auto layout = KitExportLayout::of (probe);
    const auto list = instruments();
    // The factory drum map spans notes 36 to 56: 21 places, 16 pads and 5 gaps.
    ASSERT_EQ (list.size(), 21u);
    std::map<int, int> padOnNote;
    for (int pad = 0; pad < kNumPads; ++pad)
        padOnNote[layout.pads[pad].note] = pad;
    for (size_t id = 0; id < list.size(); ++id)
    {
        const int note = kHydrogenFirstNote + static_cast<int> (id);
        SCOPED_TRACE (note);
        EXPECT_EQ (text (*list[id], "id"), juce::String (id));
        EXPECT_EQ (text (*list[id], "midiOutNote"), juce::String (note));
        const auto* component = list[id]->getChildByName ("instrumentComponent");
        ASSERT_NE (component, nullptr); // Hydrogen drops an instrument without one, and the places after it shift
        const auto layers = children (*component, "layer");
        if (const auto found = padOnNote.find (note); found != padOnNote.end())
        {
            EXPECT_EQ (text (*list[id], "name"), layout.padNames[found->second]);
            EXPECT_EQ (layers.size(), static_cast<size_t> (kNumExportVelocities));
        }
        else
            EXPECT_TRUE (layers.empty());
    }
}

TEST_F (H2DrumkitExport, LayersCoverEveryVelocityOnceAndAreNotScaledAgain)
{
    for (const auto* instrument : instruments())
    {
        EXPECT_EQ (text (*instrument, "applyVelocity"), "false");
        const auto layers = children (*instrument->getChildByName ("instrumentComponent"), "layer");
        if (layers.empty())
            continue;
        // Hydrogen plays MIDI velocity v at v / 127, on the layer whose range holds it.
        for (int velocity = 1; velocity <= 127; ++velocity)
        {
            const float level = static_cast<float> (velocity) / 127.0f;
            std::vector<juce::String> holding;
            for (const auto* layer : layers)
                if (text (*layer, "min").getFloatValue() <= level && level <= text (*layer, "max").getFloatValue())
                    holding.push_back (text (*layer, "filename"));
            int expected = 0;
            while (kExportVelocities[expected] < velocity)
                ++expected;
            ASSERT_EQ (holding.size(), 1u) << velocity;
            EXPECT_TRUE (holding[0].endsWith ("_v" + juce::String (kExportVelocities[expected]) + ".wav")) << velocity;
        }
        EXPECT_EQ (text (*layers.front(), "min").getFloatValue(), 0.0f);
        EXPECT_EQ (text (*layers.back(), "max").getFloatValue(), 1.0f);
    }
}

TEST_F (H2DrumkitExport, HatsShareAMuteGroupAndTheOtherPadsHaveNone)
{
    std::map<juce::String, juce::String> groupOf;
    for (const auto* instrument : instruments())
        groupOf[text (*instrument, "name")] = text (*instrument, "muteGroup");
    KavorexProcessor probe;
    probe.loadFactoryKit (findFactoryKit ("Warehouse Four"));
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const int choke = probe.kit().pad (pad).chokeGroup;
        EXPECT_EQ (groupOf[probe.kit().padName (pad)], choke > 0 ? juce::String (choke) : "-1") << pad;
    }
    for (const int hat : { 2, 3, 9 })
        EXPECT_EQ (groupOf[probe.kit().padName (hat)], "1");
}

TEST_F (H2DrumkitExport, SampleNamesAreFlatAndEveryFileIsThere)
{
    for (const auto* instrument : instruments())
        for (const auto* layer : children (*instrument->getChildByName ("instrumentComponent"), "layer"))
        {
            const auto name = text (*layer, "filename");
            EXPECT_FALSE (name.containsAnyOf ("/\\ ")) << name;
            EXPECT_TRUE (kitFolder().getChildFile (name).existsAsFile()) << name;
        }
}

// Hydrogen sums its instruments at full level: the samples are the SFZ
// export's hits exactly halved, so that a pattern of every pad at velocity
// 127, one after another on sixteenths at 120 BPM, stays below 0 dBFS. Hits
// that start on the same sample add up further: their peaks are printed.
TEST_F (H2DrumkitExport, SamplesAreSixDecibelsBelowTheKitExportAndAPatternOfEveryPadDoesNotClip)
{
    ASSERT_EQ (sfzRun.status, kStatusOk) << sfzRun.err;
    std::map<int, juce::AudioBuffer<float>> loudest; // pad number: its hit at velocity 127
    for (const auto& file : kitFolder().findChildFiles (juce::File::findFiles, false, "*.wav"))
    {
        const auto name = file.getFileNameWithoutExtension();
        auto sfzHit = readWav (scratch->file ("sfz")
                                   .getChildFile (name.upToLastOccurrenceOf ("_v", false, false))
                                   .getChildFile (file.getFileName()));
        auto hit = readWav (file);
        ASSERT_TRUE (hit.ok && sfzHit.ok) << name;
        sfzHit.audio.applyGain (0.5f);
        EXPECT_TRUE (sameSamples (hit.audio, sfzHit.audio)) << name;
        if (name.endsWith ("_v127"))
            loudest[name.getIntValue()] = hit.audio;
    }
    ASSERT_EQ (loudest.size(), static_cast<size_t> (kNumPads));

    const auto peakOf = [&] (const std::vector<std::pair<int, int>>& hits) { // (pad number, start sample)
        juce::AudioBuffer<float> mix (2, 48000 * 8);
        mix.clear();
        for (const auto& [pad, start] : hits)
        {
            const auto& audio = loudest[pad];
            const int length = std::min (audio.getNumSamples(), mix.getNumSamples() - start);
            for (int c = 0; c < 2; ++c)
                mix.addFrom (c, start, audio, c, 0, length);
        }
        return juce::Decibels::gainToDecibels (mix.getMagnitude (0, mix.getNumSamples()));
    };
    std::vector<std::pair<int, int>> sixteenths, together, beat;
    for (int pad = 1; pad <= kNumPads; ++pad)
    {
        sixteenths.push_back ({ pad, (pad - 1) * 6000 });
        together.push_back ({ pad, 0 });
    }
    for (const int pad : { 1, 2, 3, 11 })
        beat.push_back ({ pad, 0 });
    const auto padsInTurn = peakOf (sixteenths), loudestStep = peakOf (beat), allAtOnce = peakOf (together);
    std::cout << "peaks: every pad in turn " << padsInTurn << " dBFS, kick, snare, hat and crash at once "
              << loudestStep << " dBFS, all 16 pads at once " << allAtOnce << " dBFS\n";
    EXPECT_LT (padsInTurn, 0.0f);
}

TEST_F (H2DrumkitExport, ArchiveHoldsTheKitFolderAsHydrogenPacksIt)
{
    if (installed ("tar").isEmpty())
        GTEST_SKIP() << "tar is not installed";
    const auto listed = runProgram ({ installed ("tar"), "-tzf", archive().getFullPathName() });
    ASSERT_EQ (listed.status, 0) << listed.output;
    auto entries = juce::StringArray::fromLines (listed.output.trim());
    EXPECT_EQ (entries[0], "Warehouse_Four/");
    entries.remove (0);
    juce::StringArray files;
    for (const auto& file : kitFolder().findChildFiles (juce::File::findFiles, false, "*"))
        files.add ("Warehouse_Four/" + file.getFileName());
    files.sort (false);
    EXPECT_EQ (entries, files);
}

TEST_F (H2DrumkitExport, ValidAgainstHydrogensSchema)
{
    if (! kSchema.existsAsFile() || installed ("xmllint").isEmpty())
        GTEST_SKIP() << "Hydrogen's drumkit schema or xmllint is not installed (tools/setup.sh installs them)";
    const auto checked = runProgram ({ installed ("xmllint"), "--noout", "--schema", kSchema.getFullPathName(),
                                       kitFolder().getChildFile ("drumkit.xml").getFullPathName() });
    EXPECT_EQ (checked.status, 0) << checked.output;
    EXPECT_TRUE (checked.output.contains ("validates")) << checked.output;
}

// h2cli checks the archive against the schema, and its upgrade loads the kit
// with every sample and writes it again: all 80 layers must survive that.
TEST_F (H2DrumkitExport, HydrogenChecksAndLoadsTheArchive)
{
    const auto h2cli = installed ("h2cli");
    if (h2cli.isEmpty())
        GTEST_SKIP() << "h2cli (Debian's hydrogen) is not installed (tools/setup.sh installs it)";
    const auto home = scratch->file ("hydrogen-home");
    home.createDirectory();
    const juce::StringArray inHome { "env", "HOME=" + home.getFullPathName() };

    auto check = inHome;
    check.addArray ({ h2cli, "-c", archive().getFullPathName() });
    const auto checked = runProgram (check);
    EXPECT_TRUE (checked.output.contains ("is valid")) << checked.output;

    const auto upgraded = scratch->file ("upgraded");
    auto upgrade = inHome;
    upgrade.addArray ({ h2cli, "-u", archive().getFullPathName(), "-t", upgraded.getFullPathName() });
    const auto loaded = runProgram (upgrade);
    EXPECT_FALSE (loaded.output.contains ("No sample")) << loaded.output;
    EXPECT_FALSE (loaded.output.contains ("corrupted")) << loaded.output;
    const auto again = upgraded.findChildFiles (juce::File::findFiles, false, "*.h2drumkit");
    ASSERT_EQ (again.size(), 1) << loaded.output;
    const auto unpacked = scratch->file ("unpacked");
    unpacked.createDirectory();
    ASSERT_EQ (
        runProgram ({ installed ("tar"), "-xzf", again[0].getFullPathName(), "-C", unpacked.getFullPathName() }).status,
        0);
    const auto xmlAgain = juce::parseXML (unpacked.getChildFile ("Warehouse_Four/drumkit.xml"));
    ASSERT_NE (xmlAgain, nullptr);
    int instrumentsAgain = 0, layersAgain = 0;
    for (const auto* instrument :
         xmlAgain->getChildByName ("instrumentList")->getChildWithTagNameIterator ("instrument"))
    {
        ++instrumentsAgain;
        for (const auto* component : instrument->getChildWithTagNameIterator ("instrumentComponent"))
            layersAgain += static_cast<int> (children (*component, "layer").size());
    }
    EXPECT_EQ (instrumentsAgain, 21);
    EXPECT_EQ (layersAgain, kNumPads * kNumExportVelocities);
}

// Pads below note 36, or on a note an earlier pad has, follow the last placed
// pad in pad order, keeping their own note as the output note.
TEST (H2DrumkitOrder, PadsWithoutAPlaceOfTheirOwnFollowTheLastOne)
{
    KitExportLayout layout;
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        layout.pads[pad].note = 40 + pad;
        layout.padNames[pad] = "P" + juce::String (pad + 1);
    }
    layout.pads[2].note = 30;  // below 36
    layout.pads[5].note = 40;  // pad 1's note
    layout.pads[7].note = 127; // the top
    const auto order = hydrogenInstrumentOrder (layout);
    ASSERT_EQ (order.pads.size(), 127u - 36u + 1u + 2u);
    EXPECT_EQ (order.pads[0], -1); // notes 36..39 are gaps
    EXPECT_EQ (order.pads[4], 0);
    EXPECT_EQ (order.pads[127 - 36], 7);
    EXPECT_EQ (order.pads[127 - 36 + 1], 2);
    EXPECT_EQ (order.pads[127 - 36 + 2], 5);
    ASSERT_EQ (order.moved.size(), 2);
    EXPECT_TRUE (order.moved[0].contains ("pad 3") && order.moved[0].contains ("below")) << order.moved[0];
    EXPECT_TRUE (order.moved[1].contains ("pad 6") && order.moved[1].contains ("pad 1")) << order.moved[1];

    const juce::StringArray samples[kNumPads];
    const auto xml = juce::parseXML (hydrogenDrumkitXml (layout, order, samples));
    ASSERT_NE (xml, nullptr);
    const auto list = children (*xml->getChildByName ("instrumentList"), "instrument");
    ASSERT_EQ (list.size(), order.pads.size());
    EXPECT_EQ (text (*list.back(), "name"), "P6");
    EXPECT_EQ (text (*list.back(), "midiOutNote"), "40");
}

TEST (H2DrumkitOrder, TheToolSaysWherePadsWithoutAPlaceWent)
{
    ScratchFolder scratch;
    const auto run = runTool ({ "--kit", "Warehouse Four", "--pad-note", "9=30", "--pad-note", "10=36",
                                "--export-h2drumkit", scratch.path ("h2") });
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    EXPECT_NE (run.out.find ("pad 9"), std::string::npos) << run.out;
    EXPECT_NE (run.out.find ("pad 10"), std::string::npos) << run.out;
    const auto xml = juce::parseXML (scratch.file ("h2").getChildFile ("Warehouse_Four/drumkit.xml"));
    ASSERT_NE (xml, nullptr);
    const auto list = children (*xml->getChildByName ("instrumentList"), "instrument");
    ASSERT_GE (list.size(), 2u);
    EXPECT_EQ (text (*list[list.size() - 2], "midiOutNote"), "30");
    EXPECT_EQ (text (*list[list.size() - 1], "midiOutNote"), "36");
}
} // namespace kavorex
