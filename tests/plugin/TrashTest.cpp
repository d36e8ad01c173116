// Deleting into the desktop's trash so that a file manager can put the file back.

#include "io/Trash.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace kavorex
{
namespace
{
// XDG_DATA_HOME pointed at a fresh folder for the test, and put back afterwards.
class TrashTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("kavorex-trash-test");
        ASSERT_TRUE (root.createDirectory());
        dataHome = root.getChildFile ("data");
        ASSERT_TRUE (dataHome.getChildFile ("Trash").createDirectory());
        ::setenv ("XDG_DATA_HOME", dataHome.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::unsetenv ("XDG_DATA_HOME");
        root.deleteRecursively();
    }

    juce::File makeFile (const juce::String& name, const juce::String& text) const
    {
        const auto file = root.getChildFile ("docs").getChildFile (name);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        return file;
    }

    juce::File trashed (const juce::String& name) const { return dataHome.getChildFile ("Trash/files/" + name); }
    juce::File info (const juce::String& name) const
    {
        return dataHome.getChildFile ("Trash/info/" + name + ".trashinfo");
    }

    juce::File root, dataHome;
};

juce::String pathLine (const juce::File& infoFile)
{
    juce::StringArray lines;
    lines.addLines (infoFile.loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("Path="))
            return line.fromFirstOccurrenceOf ("Path=", false, false);
    return {};
}
} // namespace

TEST_F (TrashTest, MovedFileHasAnInfoFileThatSaysWhereItCameFromAndWhen)
{
    const auto file = makeFile ("Gone.kvbank", "bank");
    const auto before = juce::Time::getCurrentTime();
    ASSERT_TRUE (moveFileToTrash (file));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (trashed ("Gone.kvbank").loadFileAsString(), "bank");

    const auto text = info ("Gone.kvbank").loadFileAsString();
    EXPECT_TRUE (text.endsWith ("\n"));
    juce::StringArray lines;
    lines.addLines (text.trimEnd());
    ASSERT_EQ (lines.size(), 3);
    EXPECT_EQ (lines[0], "[Trash Info]");
    EXPECT_EQ (lines[1], "Path=" + file.getFullPathName());
    ASSERT_TRUE (lines[2].startsWith ("DeletionDate="));
    const auto date = lines[2].fromFirstOccurrenceOf ("=", false, false);
    ASSERT_EQ (date.length(), 19) << date; // YYYY-MM-DDThh:mm:ss, local time
    EXPECT_EQ (date[10], 'T');
    const auto stamp =
        juce::Time (date.substring (0, 4).getIntValue(), date.substring (5, 7).getIntValue() - 1,
                    date.substring (8, 10).getIntValue(), date.substring (11, 13).getIntValue(),
                    date.substring (14, 16).getIntValue(), date.substring (17, 19).getIntValue(), 0, true);
    EXPECT_LE (std::abs ((stamp - before).inSeconds()), 2.0);
}

TEST_F (TrashTest, FilesOfOneNameKeepTheirOwnPlaceAndInfo)
{
    const auto first = makeFile ("Kit.kvkit", "1");
    ASSERT_TRUE (moveFileToTrash (first));
    const auto second = makeFile ("Kit.kvkit", "2");
    ASSERT_TRUE (moveFileToTrash (second));
    // A name another program took in the info folder alone is not taken again.
    info ("Kit 3.kvkit").replaceWithText ("[Trash Info]\n");
    const auto third = makeFile ("Kit.kvkit", "3");
    ASSERT_TRUE (moveFileToTrash (third));

    EXPECT_EQ (trashed ("Kit.kvkit").loadFileAsString(), "1");
    EXPECT_EQ (trashed ("Kit 2.kvkit").loadFileAsString(), "2");
    EXPECT_FALSE (trashed ("Kit 3.kvkit").exists());
    EXPECT_EQ (trashed ("Kit 4.kvkit").loadFileAsString(), "3");
    for (const char* name : { "Kit.kvkit", "Kit 2.kvkit", "Kit 4.kvkit" })
        EXPECT_EQ (pathLine (info (name)), first.getFullPathName()) << name;
}

TEST_F (TrashTest, PathIsPercentEncoded)
{
    const auto text = trashInfoText (juce::String::fromUTF8 (u8"/home/a b/Grüße%#?\n.kvbank"), juce::Time (0));
    EXPECT_TRUE (text.contains ("\nPath=/home/a%20b/Gr%C3%BC%C3%9Fe%25%23%3F%0A.kvbank\n")) << text;
}

TEST_F (TrashTest, WithoutAHomeTrashFolderTheFileStaysAndNoInfoIsLeft)
{
    dataHome.getChildFile ("Trash").deleteRecursively();
    const auto file = makeFile ("Stays.kvbank", "x");
    // The library's own trash under the test home is absent too: nothing can take the file.
    juce::File ("~/.local/share/Trash").deleteRecursively();
    juce::File ("~/.Trash").deleteRecursively();
    EXPECT_FALSE (moveFileToTrash (file));
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_FALSE (dataHome.getChildFile ("Trash").exists());
}

TEST_F (TrashTest, AMoveThatFailsTakesItsInfoFileBack)
{
    // No folder can move into a folder inside itself, not even for root: the
    // test's own folder, which holds the trash, cannot go there.
    juce::File ("~/.local/share/Trash").deleteRecursively();
    juce::File ("~/.Trash").deleteRecursively();
    EXPECT_FALSE (moveFileToTrash (root));
    EXPECT_TRUE (root.isDirectory());
    EXPECT_EQ (dataHome.getChildFile ("Trash/info").getNumberOfChildFiles (juce::File::findFiles), 0);
    EXPECT_EQ (dataHome.getChildFile ("Trash/files").getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (TrashTest, AnEmptyOrRelativeDataHomeMeansTheDefault)
{
    for (const char* value : { "", "relative/data" })
    {
        ::setenv ("XDG_DATA_HOME", value, 1);
        EXPECT_EQ (homeTrashFolder(),
                   juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash"))
            << value;
    }
}
} // namespace kavorex
