#include "plugin/KavorexProcessor.h"
#include "io/SafeXml.h"
#include "io/Settings.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace kavorex
{
class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { getSettingsFile().deleteFile(); }
    void TearDown() override { getSettingsFile().deleteFile(); }

    static void writeRaw (const juce::String& text) { getSettingsFile().replaceWithText (text); }
};

TEST_F (SettingsFile, LivesInTheDataFolderOfTheTestHome)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    EXPECT_TRUE (getDataFolder().isAChildOf (home));
    EXPECT_EQ (getDataFolder().getFileName(), "Kavorex");
    EXPECT_EQ (getSettingsFile().getFileName(), "Kavorex.settings");
    EXPECT_TRUE (juce::String (std::getenv ("HOME")).startsWith ("/tmp/kavorex-home-"));
}

TEST_F (SettingsFile, MissingFileGivesTheFallbacks)
{
    EXPECT_EQ (loadWindowScale(), 100);
    EXPECT_FALSE (loadSkinIsRetro());
    EXPECT_EQ (readSetting ("anything", "x"), "x");
}

TEST_F (SettingsFile, WindowScaleIsClamped)
{
    const struct
    {
        const char* text;
        int scale;
    } cases[] = { { "20", 50 }, { "500", 200 }, { "150", 150 }, { "abc", 50 }, { "", 50 } };
    for (const auto& c : cases)
    {
        writeRaw (juce::String ("<KavorexSettings windowScale=\"") + c.text + "\"/>");
        EXPECT_EQ (loadWindowScale(), c.scale) << c.text;
    }
}

TEST_F (SettingsFile, WritesKeepOtherKeysAndReplaceForeignOrBrokenDocuments)
{
    saveWindowScale (125);
    saveSkin (1);
    EXPECT_EQ (loadWindowScale(), 125);
    EXPECT_TRUE (loadSkinIsRetro());
    saveSkin (7);
    EXPECT_FALSE (loadSkinIsRetro());
    EXPECT_EQ (readSetting ("skin", ""), "modern");

    writeRaw ("<Other windowScale=\"150\" skin=\"retro\"/>");
    EXPECT_EQ (loadWindowScale(), 150); // reads do not look at the root tag
    EXPECT_TRUE (loadSkinIsRetro());
    saveSkin (0);
    auto xml = juce::parseXML (getSettingsFile());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KavorexSettings");
    EXPECT_EQ (xml->getNumAttributes(), 1);
    EXPECT_EQ (xml->getStringAttribute ("skin"), "modern");

    writeRaw ("<KavorexSettings windowScale=");
    EXPECT_EQ (loadWindowScale(), 100);
    saveWindowScale (75);
    EXPECT_EQ (loadWindowScale(), 75);
}

TEST_F (SettingsFile, ProcessorReadsTheWindowScaleAtConstruction)
{
    saveWindowScale (175);
    KavorexProcessor processor;
    EXPECT_EQ (processor.windowScale(), 175);
}

TEST_F (SettingsFile, NumbersThatOverflowAndOversizedFilesAreHeld)
{
    writeRaw ("<KavorexSettings windowScale=\"99999999999999999999999\"/>");
    EXPECT_EQ (loadWindowScale(), 200);
    writeRaw ("<KavorexSettings windowScale=\"-1E999999999999\"/>");
    EXPECT_EQ (loadWindowScale(), 50);

    writeRaw ("<KavorexSettings windowScale=\"150\" skin=\"retro\" pad=\""
              + juce::String::repeatedString ("x", static_cast<int> (kMaxSettingsFileBytes)) + "\"/>");
    EXPECT_EQ (loadWindowScale(), 100);
    EXPECT_FALSE (loadSkinIsRetro());
    saveWindowScale (80); // replaces the oversized file
    EXPECT_EQ (loadWindowScale(), 80);
}

TEST_F (SettingsFile, AWriterKilledInTheMiddleOfAWriteLeavesAWholeFile)
{
    // A large attribute makes every write long enough to be cut in the middle.
    writeSetting ("padding", juce::String::repeatedString ("p", 32 * 1024));
    const uint32_t seed = 77;
    std::printf ("seed %u\n", seed);
    juce::Random random (seed);
    for (int round = 0; round < 30; ++round)
    {
        const pid_t writer = fork();
        ASSERT_GE (writer, 0);
        if (writer == 0)
            for (int i = 0;; ++i)
                saveWindowScale (50 + i % 151);
        usleep (static_cast<useconds_t> (500 + random.nextInt (5000)));
        kill (writer, SIGKILL);
        waitpid (writer, nullptr, 0);

        const auto xml = parseCheckedXmlFile (getSettingsFile(), kMaxSettingsFileBytes);
        ASSERT_NE (xml, nullptr) << "round " << round;
        EXPECT_EQ (xml->getStringAttribute ("padding").length(), 32 * 1024);
        const int scale = loadWindowScale();
        EXPECT_TRUE (scale >= 50 && scale <= 200);
    }
    // A writer killed before its rename leaves its temporary file behind.
    for (const auto& orphan : getDataFolder().findChildFiles (juce::File::findFiles, false, "Kavorex_temp*"))
        orphan.deleteFile();
}

TEST_F (SettingsFile, AWriteRemovesTheTemporaryFilesOfKilledWritersOnceTheyAreOld)
{
    const auto folder = getDataFolder();
    const auto old = folder.getChildFile ("Kavorex_temp1a2b3c4d.settings");
    const auto fresh = folder.getChildFile ("Kavorex_temp5e6f7a8b.settings"); // perhaps another instance's, mid-write
    const auto foreign = folder.getChildFile ("Kavorex_temp-notes.txt");
    for (const auto& file : { old, fresh, foreign })
        ASSERT_TRUE (file.replaceWithText ("<KavorexSettings windowScale=\"75\"/>"));
    ASSERT_TRUE (old.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2)));
    ASSERT_TRUE (foreign.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::minutes (2)));

    saveWindowScale (150);

    EXPECT_FALSE (old.exists());
    EXPECT_TRUE (fresh.exists());
    EXPECT_TRUE (foreign.exists());
    EXPECT_EQ (loadWindowScale(), 150);
    fresh.deleteFile();
    foreign.deleteFile();
}
} // namespace kavorex
