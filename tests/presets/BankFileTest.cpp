#include "PresetTestUtils.h"
#include "presets/FactoryPresets.h"

#include <cstring>
#include <csignal>
#include <sys/resource.h>

namespace kavorex
{
using BankFile = EmptyDataFolder;

namespace
{
bool sameBits (float a, float b)
{
    return std::memcmp (&a, &b, sizeof (float)) == 0;
}
} // namespace

TEST_F (BankFile, RoundTripKeepsEverythingBitForBit)
{
    Bank bank;
    bank.name = juce::String::fromUTF8 (u8"Grüße & <Kicks> \"1\"");
    const float awkward[] = { 0.1f, -3.3333333f, 1.0e-7f, 16000.0f, 1.47f, 12345.679f, -0.0f, 3.4028235e38f };
    for (int p = 0; p < 3; ++p)
    {
        Preset preset { "P" + juce::String (p) + " 'quoted'", p == 1 ? "Synth" : "Kick", {} };
        for (int i = 0; i < 8; ++i)
            preset.values[kParamSpecs[i + p].id] = awkward[i];
        preset.values["notAParameter"] = 7.0f;
        bank.presets.push_back (preset);
    }
    const auto file = dataFile ("roundtrip.kvbank");
    ASSERT_TRUE (writeBankFile (bank, file));

    Bank read;
    ASSERT_TRUE (readBankFile (file, read));
    EXPECT_EQ (read.name, bank.name);
    EXPECT_EQ (read.file, file);
    EXPECT_FALSE (read.readOnly);
    ASSERT_EQ (read.presets.size(), bank.presets.size());
    for (size_t p = 0; p < bank.presets.size(); ++p)
    {
        EXPECT_EQ (read.presets[p].name, bank.presets[p].name);
        EXPECT_EQ (read.presets[p].category, bank.presets[p].category);
        ASSERT_EQ (read.presets[p].values.size(), bank.presets[p].values.size());
        for (const auto& [id, value] : bank.presets[p].values.inIdOrder())
            EXPECT_TRUE (sameBits (read.presets[p].values.at (id), value)) << id;
    }
}

TEST_F (BankFile, DocumentHasTheDocumentedShape)
{
    Bank bank = makeBank ("Shape", { { "ONE", "Kick" } });
    bank.presets[0].values["bits"] = 12.0f;
    const auto file = dataFile ("shape.kvbank");
    ASSERT_TRUE (writeBankFile (bank, file));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (text.contains ("<KavorexBank name=\"Shape\" version=\"1\">"));
    EXPECT_TRUE (text.contains ("<Preset name=\"ONE\" category=\"Kick\">"));
    // ids in code-point order, integral values with one decimal
    EXPECT_LT (text.indexOf ("id=\"bits\" value=\"12.0\""), text.indexOf ("id=\"tonePitch\" value=\"100.0\""));

    Bank empty;
    empty.name = "Empty";
    ASSERT_TRUE (writeBankFile (empty, file));
    Bank read;
    ASSERT_TRUE (readBankFile (file, read));
    EXPECT_TRUE (read.presets.empty());
    EXPECT_FALSE (file.loadFileAsString().contains ("Preset"));
}

TEST_F (BankFile, ReaderDefaultsAndCaseRules)
{
    const auto file = dataFile ("My Drums.kvbank");
    file.replaceWithText (
        "<kavorexBANK Name=\"ignored\"><Preset/><Other/>"
        "<Preset name=\"X\"><Param id=\"tonePitch\" value=\"abc\"/><Param value=\"5\"/>"
        "<Param id=\"level\" value=\"10\"/><Param id=\"level\" value=\"20\"/></Preset></kavorexBANK>");
    Bank bank;
    ASSERT_TRUE (readBankFile (file, bank));
    EXPECT_EQ (bank.name, "My Drums"); // "Name" is not "name"
    ASSERT_EQ (bank.presets.size(), 2u);
    EXPECT_EQ (bank.presets[0].name, "UNTITLED");
    EXPECT_EQ (bank.presets[0].category, "FX");
    EXPECT_TRUE (bank.presets[0].values.empty());
    EXPECT_EQ (bank.presets[1].values.at ("tonePitch"), 0.0f);
    EXPECT_EQ (bank.presets[1].values.at (""), 5.0f);
    EXPECT_EQ (bank.presets[1].values.at ("level"), 20.0f); // the later one wins
}

TEST_F (BankFile, NonBanksAreRefused)
{
    const struct
    {
        const char* fileName;
        const char* text;
    } cases[] = { { "empty.kvbank", "" },
                  { "garbage.kvbank", "\x01\x02 not xml at all" },
                  { "other.kvbank", "<SomethingElse name=\"x\"/>" },
                  { "broken.kvbank", "<KavorexBank name=\"x\"><Preset>" } };
    for (const auto& c : cases)
    {
        const auto file = dataFile (c.fileName);
        file.replaceWithText (c.text);
        Bank bank;
        bank.name = "untouched";
        EXPECT_FALSE (readBankFile (file, bank)) << c.fileName;
        EXPECT_EQ (bank.name, "untouched");
    }
    Bank bank;
    EXPECT_FALSE (readBankFile (dataFile ("missing.kvbank"), bank));
    EXPECT_FALSE (readBankFile (PresetManager::getDataFolder(), bank));
}

// Root ignores file permissions, so the failed write here is a real one: the
// file-size limit stops the write half-way.
TEST_F (BankFile, FailedWriteReturnsFalseAndKeepsTheOldFile)
{
    const auto file = dataFile ("keep.kvbank");
    const Bank small = makeBank ("Keep", { { "A", "Kick" } });
    ASSERT_TRUE (writeBankFile (small, file));
    const auto before = file.loadFileAsString();

    Bank huge = buildFactoryBank(); // about a megabyte of text
    huge.name = "Keep";

    rlimit old {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &old), 0);
    const auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &limited), 0);
    const bool written = writeBankFile (huge, file);
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (written);
    EXPECT_EQ (file.loadFileAsString(), before);

    // a target that is a folder with something in it cannot be replaced either
    const auto folder = dataFile ("folder.kvbank");
    folder.getChildFile ("inside").create();
    EXPECT_FALSE (writeBankFile (small, folder));
    EXPECT_TRUE (folder.isDirectory());
}
} // namespace kavorex
