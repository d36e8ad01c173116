// Bad command lines: each ends with status 2, a message naming the problem,
// and no output file written or changed.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
struct BadLine
{
    std::vector<const char*> args; // "{dir}" stands for the test's scratch folder
    const char* named;             // what the message must mention
};

const BadLine kBadLines[] = {
    { { "--frobnicate" }, "--frobnicate" },
    { { "-x" }, "-x" },
    { { "--rate" }, "--rate needs a value" },
    { { "--rate", "fast" }, "fast" },
    { { "--rate", "inf" }, "inf" },
    { { "--rate", "100" }, "sample rate" },
    { { "--block", "0" }, "block size" },
    { { "--block", "12.5" }, "12.5" },
    { { "--set", "noSuchParam=1" }, "noSuchParam" },
    { { "--set", "toneLevel" }, "ID=VALUE" },
    { { "--set", "toneLevel=loud" }, "loud" },
    { { "--set", "toneLevel=101" }, "toneLevel" },
    { { "--set", "toneLevel=nan" }, "nan" },
    { { "--set", "toneWave=1.5" }, "toneWave" },
    { { "--set", "polyphony=0" }, "polyphony" },
    { { "--engine-mode", "3" }, "engine mode" },
    { { "--voices", "17" }, "voice count" },
    { { "--bend-range", "0" }, "bend range" },
    { { "--note", "soon:60:100" }, "soon" },
    { { "--note", "-1:60:100" }, "-1" },
    { { "--note", "0:128:100" }, "128" },
    { { "--note", "0:60:200" }, "velocity" },
    { { "--note", "0:60" }, "TIME:NOTE:VEL" },
    { { "--note", "0:60:100:-0.5" }, "-0.5" },
    { { "--note", "5000:60:100" }, "5000" },
    { { "--off", "0" }, "TIME:NOTE" },
    { { "--pitch", "0:16384" }, "16384" },
    { { "--cc", "0:1" }, "TIME:CC:VALUE" },
    { { "--cc", "0:1:128" }, "128" },
    { { "--automate", "1.0" }, "TIME:ID=VALUE" },
    { { "--automate", "0.5:noSuchParam=1" }, "noSuchParam" },
    { { "--automate", "later:toneLevel=1" }, "later" },
    { { "--automate", "0:bendRange=48" }, "bendRange" },
    { { "--length", "0" }, "length" },
    { { "--length", "long" }, "long" },
    { { "--bits", "8" }, "--bits" },
    { { "--category", "Bass" }, "Bass" },
    { { "--init", "--preset", "PUNCH KICK" }, "--init" },
    { { "--preset", "No Such Preset" }, "No Such Preset" },
    { { "--bank", "No Such Bank" }, "No Such Bank" },
    { { "--bank", "{dir}/missing.kvbank" }, "missing.kvbank" },
    { { "--bank", "{dir}/junk.kvbank" }, "junk.kvbank" },
    { { "--midi", "{dir}/missing.mid" }, "missing.mid" },
    { { "--midi", "{dir}/junk.mid" }, "junk.mid" },
    { { "--set", "p17_tonePitch=100" }, "p17_tonePitch" },
    { { "--set", "p7_mute=2" }, "p7_mute" },
    { { "--kit", "No Such Kit" }, "No Such Kit" },
    { { "--kit", "{dir}/missing.kvkit" }, "missing.kvkit" },
    { { "--kit", "{dir}/junk.kvkit" }, "not well-formed" },
    { { "--pad-sound", "17=PUNCH KICK" }, "pad" },
    { { "--pad-sound", "3=No Such Preset" }, "No Such Preset" },
    { { "--pad-sound", "3=" }, "preset name" },
    { { "--pad-note", "3" }, "PAD=VALUE" },
    { { "--pad-note", "3=200" }, "note" },
    { { "--pad-output", "3=17" }, "output" },
    { { "--pad-output", "3=0" }, "output" },
    { { "--pad-choke", "3=9" }, "choke group" },
};

juce::StringArray expand (const std::vector<const char*>& args, const ScratchFolder& scratch)
{
    juce::StringArray result;
    for (const auto* arg : args)
        result.add (juce::String (arg).replace ("{dir}", scratch.get().getFullPathName()));
    return result;
}
} // namespace

class BadCommandLine : public ::testing::Test
{
protected:
    ScratchFolder scratch;

    void SetUp() override
    {
        scratch.file ("junk.kvbank").replaceWithText ("this is not a bank");
        scratch.file ("junk.mid").replaceWithText ("this is not a MIDI file");
        scratch.file ("junk.kvkit").replaceWithText ("<KavorexKit><Pad number=");
    }
};

TEST_F (BadCommandLine, EachIsRefusedWithStatus2AndNoFile)
{
    for (const auto& line : kBadLines)
    {
        // The line's own arguments come last, so that an option missing its value is missing it.
        const auto output = scratch.file ("out.wav");
        juce::StringArray args { "--note", "0:60:100", "-o", output.getFullPathName() };
        args.addArray (expand (line.args, scratch));

        const auto run = runTool (args);
        SCOPED_TRACE (args.joinIntoString (" "));
        EXPECT_EQ (run.status, kStatusBadInput);
        EXPECT_NE (run.err.find (line.named), std::string::npos) << run.err;
        EXPECT_FALSE (output.exists());
        EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
    }
}

TEST_F (BadCommandLine, LeavesAnExistingOutputAsItWas)
{
    const auto output = scratch.file ("existing.wav");
    output.replaceWithText ("previous render");
    for (const auto& line : kBadLines)
    {
        juce::StringArray args { "-o", output.getFullPathName() };
        args.addArray (expand (line.args, scratch));
        EXPECT_EQ (runTool (args).status, kStatusBadInput) << args.joinIntoString (" ");
        EXPECT_EQ (output.loadFileAsString(), "previous render");
    }
}

TEST_F (BadCommandLine, MissingOutputOrFolderIsNamed)
{
    const struct
    {
        juce::StringArray args;
        const char* named;
    } cases[] = {
        { {}, "no output file" },
        { { "--note", "0:60:100" }, "no output file" },
        { { "-o" }, "-o needs a value" },
        { { "-o", scratch.path ("no-folder/out.wav") }, "does not exist" },
        { { "-o", scratch.get().getFullPathName() }, "is a folder" },
        { { "--export-all", scratch.path ("export"), "-o", scratch.path ("out.wav") }, "-o" },
        { { "--export-all", scratch.path ("export"), "--note", "0:60:100" }, "--note" },
        { { "--export-all", scratch.path ("export"), "--preset", "PUNCH KICK" }, "--preset" },
        { { "--export-all", scratch.path ("export"), "--bank", "No Such Bank" }, "No Such Bank" },
        { { "--export-kit", scratch.path ("export"), "-o", scratch.path ("out.wav") }, "-o" },
        { { "--export-kit", scratch.path ("export"), "--note", "0:36:100" }, "--note" },
        { { "--export-kit", scratch.path ("export"), "--kit", "No Such Kit" }, "No Such Kit" },
        { { "--export-h2drumkit", scratch.path ("export"), "-o", scratch.path ("out.wav") }, "-o" },
        { { "--export-h2drumkit", scratch.path ("export"), "--midi", scratch.path ("junk.mid") }, "--midi" },
        { { "--export-h2drumkit", scratch.path ("export"), "--export-kit", scratch.path ("export") },
          "exclude each other" },
        { { "--export-h2drumkit", scratch.path ("export"), "--kit", "No Such Kit" }, "No Such Kit" },
        { { "--stems", scratch.path ("stems"), "--note", "0:36:100" }, "--kit" },
        { { "--stems", scratch.path ("stems"), "--kit", "Foundry", "-o", scratch.path ("out.wav") }, "-o" },
    };
    for (const auto& c : cases)
    {
        const auto run = runTool (c.args);
        SCOPED_TRACE (c.args.joinIntoString (" "));
        EXPECT_EQ (run.status, kStatusBadInput);
        EXPECT_NE (run.err.find (c.named), std::string::npos) << run.err;
    }
    // Only the three unreadable inputs made by SetUp: no output, no export folder.
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3);
}

TEST (RenderProgram, RunsAsACommandWithItsExitStatus)
{
    ScratchFolder scratch;
    const juce::File program (KAVOREX_RENDER_PROGRAM);

    juce::ChildProcess bad;
    ASSERT_TRUE (bad.start (
        juce::StringArray { program.getFullPathName(), "--no-such-option", "-o", scratch.path ("bad.wav") }));
    const auto badOutput = bad.readAllProcessOutput();
    // The pipe closes before the process is reaped; its status is known only after the wait.
    ASSERT_TRUE (bad.waitForProcessToFinish (60000));
    EXPECT_EQ (bad.getExitCode(), 2u);
    EXPECT_TRUE (badOutput.contains ("--no-such-option"));
    EXPECT_FALSE (scratch.file ("bad.wav").exists());

    juce::ChildProcess good;
    ASSERT_TRUE (good.start (juce::StringArray { program.getFullPathName(), "--init", "--note", "0:60:100", "--length",
                                                 "0.1", "-o", scratch.path ("good.wav") }));
    good.readAllProcessOutput();
    ASSERT_TRUE (good.waitForProcessToFinish (60000));
    EXPECT_EQ (good.getExitCode(), 0u);
    const auto wav = readWav (scratch.file ("good.wav"));
    ASSERT_TRUE (wav.ok);
    EXPECT_EQ (wav.audio.getNumSamples(), 4800);
}

// A bank or kit file that cannot be read is named with what is wrong with it.
TEST_F (BadCommandLine, DamagedBankAndKitFilesSayWhatIsWrong)
{
    std::string utf16Kit = "\xff\xfe";
    for (const char c : std::string ("<KavorexKit name=\"Kit\"/>"))
        utf16Kit += std::string { c, '\0' };
    std::string deepBank = "<KavorexBank>";
    for (int i = 0; i < 65; ++i)
        deepBank += "<Preset>";
    const struct
    {
        const char* option;
        const char* file;
        std::string bytes;
        const char* named;
    } rows[] = {
        { "--kit", "utf16.kvkit", utf16Kit, "is not UTF-8 text (kit files are UTF-8 XML)" },
        { "--bank", "latin1.kvbank", "<KavorexBank name=\"\xe9t\xe9\"/>",
          "is not UTF-8 text (bank files are UTF-8 XML)" },
        { "--bank", "huge.kvbank", "<KavorexBank name=\"" + std::string (4 * 1024 * 1024, 'x') + "\"/>",
          "too large for a bank" },
        { "--bank", "deep.kvbank", deepBank, "nested too deeply" },
        { "--bank", "other.kvbank", "<Other/>", "not a bank file" },
    };
    for (const auto& row : rows)
    {
        const auto file = scratch.file (row.file);
        ASSERT_TRUE (file.replaceWithData (row.bytes.data(), row.bytes.size()));
        const auto output = scratch.file ("out.wav");
        const auto run =
            runTool ({ "--note", "0:60:100", "-o", output.getFullPathName(), row.option, file.getFullPathName() });
        SCOPED_TRACE (row.file);
        EXPECT_EQ (run.status, kStatusBadInput);
        EXPECT_NE (run.err.find (file.getFullPathName().toStdString()), std::string::npos) << run.err;
        EXPECT_NE (run.err.find (row.named), std::string::npos) << run.err;
        EXPECT_FALSE (output.exists());
    }
}
} // namespace kavorex
