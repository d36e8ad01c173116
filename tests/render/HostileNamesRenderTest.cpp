// A kit file whose names carry line breaks, tabs, direction overrides and a
// path, exported and rendered to stems: every file lands inside the folder
// asked for, visible, and the SFZ file's lines stay whole.

#include "RenderTestSupport.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
constexpr const char* kHostileKit = u8"<KavorexKit name=\"../../../tmp/evil/..\" version=\"1\">"
                                    u8"<Pad number=\"1\" name=\"K&#10;it\"/>"
                                    u8"<Pad number=\"2\" name=\"a&#10;&#9;b&#13;\"/>"
                                    u8"<Pad number=\"3\" name=\"\u202Ekcik.wav\u202C\"/>"
                                    u8"</KavorexKit>";

// Every file and folder below `folder`, which must all be plain, visible names.
void expectPlainNames (const juce::File& folder)
{
    for (const auto& entry : juce::RangedDirectoryIterator (
             folder, true, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
        EXPECT_TRUE (entry.getFile().isAChildOf (folder)) << entry.getFile().getFullPathName();
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName();
        EXPECT_FALSE (name.startsWithChar ('.')) << name;
        for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
            EXPECT_FALSE (*p < 0x20 || *p == 0x202e || *p == 0x202c) << name;
    }
}
} // namespace

TEST (HostileNames, KitExportAndStemsStayInTheirFolderWithWholeSfzLines)
{
    ScratchFolder scratch;
    const auto kitFile = scratch.file ("hostile.kvkit");
    ASSERT_TRUE (kitFile.replaceWithText (juce::String::fromUTF8 (kHostileKit)));
    const auto evil = juce::File ("/tmp/evil");
    const bool evilBefore = evil.exists();

    const auto exported = runTool ({ "--kit", kitFile.getFullPathName(), "--export-kit", scratch.path ("export") });
    ASSERT_EQ (exported.status, kStatusOk) << exported.err;
    const auto stems = runTool ({ "--kit", kitFile.getFullPathName(), "--note", "0:36:100", "--note", "0.1:38:100",
                                  "--note", "0.2:42:100", "--length", "0.5", "--stems", scratch.path ("stems") });
    ASSERT_EQ (stems.status, kStatusOk) << stems.err;

    EXPECT_EQ (evil.exists(), evilBefore);
    EXPECT_EQ (scratch.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 3); // kit, export, stems
    expectPlainNames (scratch.get());

    const auto folder = scratch.file ("export");
    const auto sfzFile = folder.getChildFile ("tmpevil...sfz");
    ASSERT_TRUE (sfzFile.existsAsFile());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "the SFZ file alone";
    juce::StringArray lines;
    lines.addLines (sfzFile.loadFileAsString());
    int regions = 0;
    for (const auto& line : lines)
    {
        if (line.startsWith ("<region>"))
        {
            ++regions;
            const auto sample = line.fromFirstOccurrenceOf ("sample=", false, false);
            EXPECT_TRUE (folder.getChildFile (sample).existsAsFile()) << line;
            EXPECT_TRUE (folder.getChildFile (sample).isAChildOf (folder)) << line;
        }
        else
            EXPECT_TRUE (line.isEmpty() || line.startsWith ("//") || line.startsWith ("<"))
                << "a broken line: " << line;
    }
    EXPECT_EQ (regions, kNumPads * 5) << "every pad at five velocities, muted or not";
    for (const char* sample : { "sample=01_K_it/01_K_it_v25.wav", "sample=02_a_b/02_a_b_v127.wav",
                                "sample=03_kcik.wav/03_kcik.wav_v76.wav" })
        EXPECT_TRUE (lines.joinIntoString ("\n").contains (sample)) << sample;

    for (const char* stem : { "Main.wav", "01 K it.wav", "02 a b.wav", "03 kcik.wav.wav" })
        EXPECT_TRUE (scratch.file ("stems").getChildFile (stem).existsAsFile()) << stem;
}
} // namespace kavorex
