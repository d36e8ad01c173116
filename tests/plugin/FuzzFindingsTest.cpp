// Inputs that long fuzzing runs found, replayed through every reader that could
// meet them: a bank that used to hang the parser (in the bank folder, imported,
// as a host state and as the settings file), a bank whose number overflowed the
// library's number code, and a state that put a NaN into the value tree.

#include "ProcessorTestUtils.h"
#include "io/Settings.h"
#include "presets/BankFile.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kavorex
{
namespace
{
juce::MemoryBlock corpusFile (const char* relativePath)
{
    juce::MemoryBlock bytes;
    const auto file = juce::File (KAVOREX_FUZZ_CORPUS).getChildFile (relativePath);
    EXPECT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();
    return bytes;
}

juce::MemoryBlock hangingBank()
{
    return corpusFile ("bank_file/instruction_closed_by_its_own_opener.kvbank");
}

// The host's binary wrapper of an XML state around the given text.
juce::MemoryBlock wrappedAsState (const juce::MemoryBlock& text)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    out.writeInt (0x21324356);
    out.writeInt (static_cast<int> (text.getSize()));
    out.write (text.getData(), text.getSize());
    return block;
}

bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

std::vector<juce::String> bankNames (const KavorexProcessor& processor)
{
    std::vector<juce::String> names;
    for (const auto& bank : processor.presets().banks())
        names.push_back (bank.name);
    return names;
}

class FuzzFindings : public ::testing::Test
{
protected:
    void SetUp() override { clearDataFolder(); }
    void TearDown() override { clearDataFolder(); }

    static void clearDataFolder()
    {
        for (const auto& file : getDataFolder().findChildFiles (juce::File::findFiles, false))
            file.deleteFile();
    }
};
} // namespace

TEST_F (FuzzFindings, TheHangingBankIsRefusedAndAnInstanceStartsWithTheOtherBanks)
{
    const auto damaged = getDataFolder().getChildFile ("Damaged.kvbank");
    ASSERT_TRUE (writeFile (damaged, hangingBank()));
    Bank good;
    good.name = "Good";
    good.presets.push_back ({ "THUMP", "Kick", { { "tonePitch", 55.0f } } });
    ASSERT_TRUE (writeBankFile (good, getDataFolder().getChildFile ("Good.kvbank")));

    Bank bank;
    EXPECT_FALSE (readBankFile (damaged, bank));

    KavorexProcessor processor;
    EXPECT_EQ (bankNames (processor), (std::vector<juce::String> { "Factory", "Good" }));
    EXPECT_FALSE (processor.presets().importBank (damaged));
    EXPECT_EQ (bankNames (processor), (std::vector<juce::String> { "Factory", "Good" }));
}

TEST_F (FuzzFindings, TheHangingTextAsAStateChangesNothing)
{
    KavorexProcessor processor;
    processor.setPolyphony (5);
    setPlainValue (processor, "tonePitch", 77.0f);
    const auto before = saveState (processor);

    restoreState (processor, wrappedAsState (hangingBank()));

    EXPECT_EQ (processor.engineSettings().polyphony.load(), 5);
    EXPECT_EQ (saveState (processor), before);
}

TEST_F (FuzzFindings, TheHangingTextAsTheSettingsFileGivesTheDefaultsAndIsReplacedOnWrite)
{
    ASSERT_TRUE (writeFile (getSettingsFile(), hangingBank()));
    EXPECT_EQ (loadWindowScale(), 100);
    EXPECT_FALSE (loadSkinIsRetro());
    EXPECT_EQ (KavorexProcessor().windowScale(), 100);

    saveSkin (1);
    EXPECT_TRUE (loadSkinIsRetro());
    EXPECT_EQ (loadWindowScale(), 100);
}

TEST_F (FuzzFindings, AnOverflowingExponentInABankReadsAsZero)
{
    const auto file = getDataFolder().getChildFile ("Wild.kvbank");
    ASSERT_TRUE (writeFile (file, corpusFile ("bank_file/exponent_overflow.kvbank")));
    Bank bank;
    ASSERT_TRUE (readBankFile (file, bank));
    ASSERT_FALSE (bank.presets.empty());
    const auto& values = bank.presets.front().values;
    EXPECT_EQ (values.at ("tonePitch"), 0.0f);
    EXPECT_EQ (values.at ("level"), 0.0f); // "nan"
    EXPECT_EQ (values.at ("b%its"), -7.0f);
}

TEST_F (FuzzFindings, ANaNInAStateIsHeldToTheDefaultAndNeverWrittenAgain)
{
    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    setPlainValue (processor, "eqOn", 0.0f);
    restoreState (processor, corpusFile ("plugin_state/nan_value.bin"));

    auto* eqOn = processor.parameters().getParameter ("eqOn");
    EXPECT_EQ (eqOn->getValue(), eqOn->getDefaultValue());
    for (const auto& spec : kParamSpecs)
        EXPECT_TRUE (std::isfinite (processor.parameters().getRawParameterValue (spec.id)->load())) << spec.id;

    const auto saved = saveState (processor);
    const auto text =
        juce::String::fromUTF8 (static_cast<const char*> (saved.getData()) + 8, static_cast<int> (saved.getSize()) - 8);
    EXPECT_FALSE (text.containsIgnoreCase ("nan"));
    EXPECT_FALSE (text.containsIgnoreCase ("inf"));
}
} // namespace kavorex
