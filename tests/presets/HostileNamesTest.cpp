// Names that reach the program from files, states and typing keep no control
// characters or direction overrides, and the factory's names pass unchanged.

#include "PresetTestUtils.h"
#include "io/NameText.h"
#include "presets/FactoryKits.h"
#include "presets/KitFile.h"

namespace kavorex
{
using HostileNames = EmptyDataFolder;

namespace
{
// Each name in the forms a file may carry it: character references, literal
// controls and the override that turns text around.
constexpr const char* kHostileKitXml = u8"<KavorexKit name=\"K&#10;it\" version=\"1\">"
                                       u8"<Pad number=\"1\" name=\"a&#10;&#9;b\"/>"
                                       u8"<Pad number=\"2\" name=\"\u202Ekcik&#13;\"/>"
                                       u8"<Pad number=\"3\" name=\"../../../tmp/evil/..\"/>"
                                       u8"<Pad number=\"4\" name=\"&#9;&#10;\"/>"
                                       u8"<Pad number=\"5\" name=\"x\u2066y\u200Fz\"/>"
                                       u8"</KavorexKit>";

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

bool cleanLooking (const juce::String& name)
{
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || (*p >= 0x7f && *p <= 0x9f) || (*p >= 0x202a && *p <= 0x202e) || (*p >= 0x2066 && *p <= 0x2069)
            || *p == 0x200e || *p == 0x200f)
            return false;
    return ! name.contains ("  ") && name == name.trim();
}

juce::MemoryBlock stateFromXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace

TEST_F (HostileNames, KitFileNamesAreCleanedWhenRead)
{
    const auto file = dataFile ("hostile.kvkit");
    file.replaceWithText (utf8 (kHostileKitXml));
    juce::String error;
    const auto kit = readKitFile (file, error);
    ASSERT_TRUE (kit.has_value()) << error;
    EXPECT_EQ (kit->name, "K it");
    const char* pads[] = { "a b", "kcik", "../../../tmp/evil/..", "Pad 4", "xyz" };
    for (int pad = 0; pad < 5; ++pad)
        EXPECT_EQ (kit->pads[size_t (pad)].name, pads[pad]) << pad;

    KavorexProcessor processor;
    ASSERT_TRUE (processor.loadKitFile (file, error)) << error;
    EXPECT_EQ (processor.kit().kitName(), "K it");
    for (int pad = 0; pad < 5; ++pad)
        EXPECT_EQ (processor.kit().padName (pad), pads[pad]) << pad;
}

TEST_F (HostileNames, BankFileNamesAreCleanedWhenRead)
{
    const auto file = dataFile ("hostile.kvbank");
    file.replaceWithText (utf8 (u8"<KavorexBank name=\"My&#10;\u202EBank\">"
                                u8"<Preset name=\"FM&#9;&#9;SNARE&#13;&#10;\" category=\"Snare&#10;\"/>"
                                u8"<Preset name=\"\u2067a\u2069\"/></KavorexBank>"));
    Bank bank;
    ASSERT_TRUE (readBankFile (file, bank));
    EXPECT_EQ (bank.name, "My Bank");
    ASSERT_EQ (bank.presets.size(), 2u);
    EXPECT_EQ (bank.presets[0].name, "FM SNARE");
    EXPECT_EQ (bank.presets[0].category, "Snare");
    EXPECT_EQ (bank.presets[1].name, "a");
    EXPECT_EQ (bank.presets[1].category, "FX");
}

TEST_F (HostileNames, StateNamesAreCleanedWhenRestored)
{
    KavorexProcessor source;
    source.kit().setKitMode (true);
    auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (source).getData(),
                                                       static_cast<int> (saveState (source).getSize()));
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("bank", "Fac\ntory");
    xml->setAttribute ("preset", -1);
    xml->setAttribute ("presetName", utf8 (u8"\u202EKICK\r\n"));
    xml->setAttribute ("filter", "Kick\t");
    auto* kit = xml->getChildByName ("KIT");
    ASSERT_NE (kit, nullptr);
    kit->setAttribute ("name", "K\nit");
    auto* pad = kit->getChildByName ("PAD");
    ASSERT_NE (pad, nullptr);
    pad->setAttribute ("name", "a\n\tb");

    KavorexProcessor restored;
    restoreState (restored, stateFromXml (*xml));
    EXPECT_EQ (restored.kit().kitName(), "K it");
    EXPECT_EQ (restored.kit().padName (0), "a b");
    EXPECT_EQ (restored.presets().getCurrentPresetName(), "KICK");
    EXPECT_EQ (restored.presets().filter(), "Kick");
    EXPECT_EQ (restored.presets().currentBank(), 0) << "\"Fac tory\" names no bank";
}

TEST_F (HostileNames, TypedNamesAreCleanedAndTheirFilesStayVisibleInTheDataFolder)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_TRUE (pm.newBank (utf8 (u8"..\n\u202E")));
    EXPECT_EQ (pm.currentBankRef().name, "..");
    EXPECT_EQ (pm.currentBankRef().file, dataFile ("User.kvbank"));
    ASSERT_TRUE (pm.newBank ("../../../tmp/evil/.."));
    EXPECT_EQ (pm.currentBankRef().file, dataFile ("tmpevil...kvbank"));

    ASSERT_TRUE (pm.savePresetAs ("x\ty\n", "Kick\r"));
    EXPECT_EQ (pm.getCurrentPresetName(), "x y");
    EXPECT_EQ (pm.getCurrentPresetCategory(), "Kick");
    ASSERT_TRUE (pm.renamePreset (utf8 (u8"\u2066z\u2069 \t w"), "Hat\n"));
    EXPECT_EQ (pm.getCurrentPresetName(), "z w");
    EXPECT_EQ (pm.getCurrentPresetCategory(), "Hat");

    processor.kit().setPadName (2, "a\n\tb");
    EXPECT_EQ (processor.kit().padName (2), "a b");
    processor.kit().setKitName (utf8 (u8"\u202EK\nit"));
    EXPECT_EQ (processor.kit().kitName(), "K it");
}

// The factory's names pass every reader unchanged, and the files written from
// the factory bank and kits read back into the very same bytes.
TEST_F (HostileNames, FactoryNamesAndFilesRoundTripUnchanged)
{
    KavorexProcessor processor;
    const auto& factory = processor.presets().banks().front();
    for (const auto& preset : factory.presets)
    {
        EXPECT_TRUE (cleanLooking (preset.name)) << preset.name;
        EXPECT_TRUE (cleanLooking (preset.category)) << preset.name;
        // The files exported from them keep the names they had.
        EXPECT_EQ (safeFileName (preset.name, "x"), juce::File::createLegalFileName (preset.name).trim());
    }

    const auto bankFile = dataFile ("factory.kvbank"), bankAgain = dataFile ("factory-again.kvbank");
    ASSERT_TRUE (writeBankFile (factory, bankFile));
    Bank read;
    ASSERT_TRUE (readBankFile (bankFile, read));
    ASSERT_EQ (read.presets.size(), factory.presets.size());
    for (size_t i = 0; i < read.presets.size(); ++i)
    {
        EXPECT_EQ (read.presets[i].name, factory.presets[i].name);
        EXPECT_EQ (read.presets[i].category, factory.presets[i].category);
    }
    ASSERT_TRUE (writeBankFile (read, bankAgain));
    EXPECT_TRUE (bankFile.hasIdenticalContentTo (bankAgain));

    for (const auto& record : kFactoryKits)
    {
        const auto kit = makeFactoryKit (record, factory);
        EXPECT_TRUE (cleanLooking (kit.name)) << kit.name;
        EXPECT_EQ (safeFileName (kit.name, "x"), juce::File::createLegalFileName (kit.name).trim());
        const auto kitFile = dataFile ("factory.kvkit"), kitAgain = dataFile ("factory-again.kvkit");
        ASSERT_TRUE (writeKitFile (kit, kitFile));
        juce::String error;
        const auto back = readKitFile (kitFile, error);
        ASSERT_TRUE (back.has_value()) << error;
        EXPECT_EQ (back->name, juce::String (record.name));
        for (int pad = 0; pad < kNumPads; ++pad)
            EXPECT_EQ (back->pads[size_t (pad)].name, kit.pads[size_t (pad)].name) << record.name << " " << pad;
        ASSERT_TRUE (writeKitFile (*back, kitAgain));
        EXPECT_TRUE (kitFile.hasIdenticalContentTo (kitAgain)) << record.name;
    }

    for (int i = 0; i < kNumFactoryKits; ++i)
    {
        processor.loadFactoryKit (i);
        EXPECT_EQ (processor.kit().kitName(), juce::String (kFactoryKits[i].name));
        for (int pad = 0; pad < kNumPads; ++pad)
            EXPECT_EQ (processor.kit().padName (pad), juce::String (kFactoryKits[i].sounds[pad]));
    }
}
} // namespace kavorex
