// The listing options and --export-all.

#include "Listings.h"
#include "PresetExport.h"
#include "RenderTestSupport.h"
#include "presets/BankFile.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
// "ID VALUE" lines into a map, in their order.
std::vector<std::pair<std::string, std::string>> parseLines (const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream in (text);
    std::string id, value;
    while (in >> id >> value)
        lines.emplace_back (id, value);
    return lines;
}

// A small user bank: two presets sharing a name, one in a category that is not a
// safe folder name, one empty-named.
juce::File writeTestBank (const ScratchFolder& scratch)
{
    Bank bank;
    bank.name = "Render Test";
    bank.presets.push_back ({ "Thump", "Kick", { { "toneLevel", 90.0f }, { "tonePitch", 55.0f } } });
    bank.presets.push_back ({ "Thump", "Kick", { { "toneLevel", 40.0f } } });
    bank.presets.push_back ({ "Rattle", "Snare", { { "noiseLevel", 80.0f } } });
    bank.presets.push_back ({ "Odd", "..", {} });
    bank.presets.push_back ({ "", "Tom", {} });
    const auto file = scratch.file ("test.kvbank");
    EXPECT_TRUE (writeBankFile (bank, file));
    return file;
}
} // namespace

TEST (Listing, PrintParamsAfterInitPrintsEveryDefault)
{
    const auto run = runTool ({ "--init", "--print-params" });
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    const auto lines = parseLines (run.out);
    ASSERT_EQ (lines.size(), static_cast<size_t> (kNumParams));

    // The printed text reads back to exactly the default float.
    for (int i = 0; i < kNumParams; ++i)
    {
        SCOPED_TRACE (kParamSpecs[i].id);
        EXPECT_EQ (lines[static_cast<size_t> (i)].first, kParamSpecs[i].id);
        EXPECT_EQ (std::stof (lines[static_cast<size_t> (i)].second), kParamSpecs[i].defaultValue);
    }
}

TEST (Listing, PrintParamsShowsSetValuesExactly)
{
    const auto run =
        runTool ({ "--init", "--set", "toneWave=4", "--set", "masterVol=-6", "--set", "revOn=0", "--print-params" });
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    const auto lines = parseLines (run.out);
    ASSERT_EQ (lines.size(), static_cast<size_t> (kNumParams));
    EXPECT_EQ (lines[kToneWave].second, "4");
    EXPECT_EQ (lines[kRevOn].second, "0");
    EXPECT_EQ (std::stof (lines[kMasterVol].second), -6.0f);
    EXPECT_EQ (formatExactFloat (0.1f), "0.1");
    EXPECT_EQ (std::stof (formatExactFloat (119.99999f)), 119.99999f);
}

TEST (Listing, ListPresetsOfAFactoryCategoryAndABankFile)
{
    ScratchFolder scratch;
    const auto all = runTool ({ "--list-presets" });
    ASSERT_EQ (all.status, kStatusOk);
    EXPECT_EQ (std::count (all.out.begin(), all.out.end(), '\n'), 276);
    EXPECT_EQ (all.out.rfind ("0\tKick\t", 0), 0u);

    const auto snares = runTool ({ "--list-presets", "--category", "Snare" });
    ASSERT_EQ (snares.status, kStatusOk);
    std::istringstream lines (snares.out);
    for (std::string line; std::getline (lines, line);)
        EXPECT_NE (line.find ("\tSnare\t"), std::string::npos) << line;

    const auto bank = runTool ({ "--bank", writeTestBank (scratch).getFullPathName(), "--list-presets" });
    ASSERT_EQ (bank.status, kStatusOk) << bank.err;
    EXPECT_EQ (bank.out, "0\tKick\tThump\n1\tKick\tThump\n2\tSnare\tRattle\n3\t..\tOdd\n4\tTom\t\n");
}

TEST (Export, WritesOneFilePerPresetInsideTheFolder)
{
    ScratchFolder scratch;
    const auto bankFile = writeTestBank (scratch);
    const auto run =
        runTool ({ "--bank", bankFile.getFullPathName(), "--length", "0.05", "--export-all", scratch.path ("pack") });
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    EXPECT_EQ (std::count (run.out.begin(), run.out.end(), '\n'), 5);

    const auto pack = scratch.file ("pack");
    for (const auto* path :
         { "Kick/Thump.wav", "Kick/Thump 2.wav", "Snare/Rattle.wav", "Uncategorised/Odd.wav", "Tom/Preset 4.wav" })
    {
        const auto wav = readWav (pack.getChildFile (path));
        EXPECT_TRUE (wav.ok) << path;
        EXPECT_EQ (wav.audio.getNumSamples(), 2400) << path;
    }
    EXPECT_EQ (pack.findChildFiles (juce::File::findFiles, true).size(), 5);
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2); // the bank and the pack
}

// An exported file starts on its hit: it is the single render on the grid.
TEST (Export, EachFileEqualsASingleRenderOfThatPresetOnTheGrid)
{
    ScratchFolder scratch;
    const auto bankFile = writeTestBank (scratch).getFullPathName();
    const juce::StringArray common { "--bank", bankFile, "--set", "drive=30", "--length", "0.1", "--block", "300" };

    auto exportArgs = common;
    exportArgs.addArray ({ "--category", "Snare", "--export-all", scratch.path ("pack") });
    ASSERT_EQ (runTool (exportArgs).status, kStatusOk);
    EXPECT_EQ (scratch.file ("pack").findChildFiles (juce::File::findFiles, true).size(), 1);

    auto singleArgs = common;
    singleArgs.addArray (
        { "--preset", "Rattle", "--note", "0:60:100", "--compensate", "-o", scratch.path ("single.wav") });
    ASSERT_EQ (runTool (singleArgs).status, kStatusOk);

    juce::MemoryBlock exported, single;
    ASSERT_TRUE (scratch.file ("pack/Snare/Rattle.wav").loadFileAsData (exported));
    ASSERT_TRUE (scratch.file ("single.wav").loadFileAsData (single));
    EXPECT_TRUE (exported == single);
}

TEST (Export, SafeFileNamesStayInsideTheirFolder)
{
    EXPECT_EQ (safeFileName ("KICK 1", "x"), "KICK 1");
    EXPECT_EQ (safeFileName ("a/b\\c:d", "x"), "abcd");
    EXPECT_EQ (safeFileName ("..", "x"), "x");
    EXPECT_EQ (safeFileName ("../..", "x"), "x");
    EXPECT_EQ (safeFileName ("  ", "x"), "x");
    EXPECT_EQ (safeFileName ("", "x"), "x");
}

TEST (Listing, BankByNameComesFromTheDataFolderAndAppliesItsFirstPreset)
{
    ScratchFolder scratch;
    const auto bankFile = writeTestBank (scratch);
    ASSERT_TRUE (bankFile.copyFileTo (PresetManager::getDataFolder().getChildFile ("render-test.kvbank")));

    const auto run = runTool ({ "--bank", "Render Test", "--print-params", "--list-presets" });
    ASSERT_EQ (run.status, kStatusOk) << run.err;
    const auto lines = parseLines (run.out.substr (0, run.out.find ("0\tKick")));
    ASSERT_EQ (lines.size(), static_cast<size_t> (kNumParams));
    EXPECT_EQ (std::stof (lines[kToneLevel].second), 90.0f);
    EXPECT_EQ (std::stof (lines[kTonePitch].second), 55.0f);
    EXPECT_NE (run.out.find ("2\tSnare\tRattle\n"), std::string::npos);

    // --preset picks by name in that bank; --set comes after the preset.
    const auto rattle =
        runTool ({ "--bank", "Render Test", "--preset", "Rattle", "--set", "noiseColor=12", "--print-params" });
    ASSERT_EQ (rattle.status, kStatusOk) << rattle.err;
    const auto values = parseLines (rattle.out);
    EXPECT_EQ (std::stof (values[kNoiseLevel].second), 80.0f);
    EXPECT_EQ (std::stof (values[kToneLevel].second), kParamSpecs[kToneLevel].defaultValue);
    EXPECT_EQ (std::stof (values[kNoiseColor].second), 12.0f);
}
} // namespace kavorex
