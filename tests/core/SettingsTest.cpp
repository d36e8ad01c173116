#include "core/KavorexProcessor.h"
#include "core/Settings.h"

#include <gtest/gtest.h>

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
    EXPECT_TRUE (juce::String (std::getenv ("HOME")).startsWith ("/tmp/kavorex-test-home"));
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
    EXPECT_EQ (processor.windowScale.load(), 175);
}
