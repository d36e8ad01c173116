#include "PresetTestUtils.h"

namespace kavorex
{
using PresetManagerTest = EmptyDataFolder;

TEST_F (PresetManagerTest, FreshInstanceHasTheFactoryBankWithItsFirstPresetApplied)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_EQ (pm.banks().size(), 1u);
    EXPECT_EQ (pm.banks()[0].name, "Factory");
    EXPECT_TRUE (pm.banks()[0].readOnly);
    ASSERT_EQ (pm.banks()[0].presets.size(), 276u);
    EXPECT_EQ (pm.currentBank(), 0);
    EXPECT_EQ (pm.currentPreset(), 0);
    EXPECT_EQ (pm.getCurrentPresetName(), "SDS-V KICK");
    EXPECT_EQ (pm.banks()[0].presets.back().name, "FUNK BASS");
    EXPECT_EQ (pm.banks()[0].presets.back().category, "Synth");

    EXPECT_NEAR (plain (processor, "tonePitch"), 40.0f, 1e-3f);
    EXPECT_EQ (plain (processor, "revOn"), 0.0f);
    EXPECT_EQ (plain (processor, "toneWave"), 2.0f); // not overridden: its default
    EXPECT_EQ (plain (processor, "limOn"), 1.0f);
    EXPECT_NEAR (plain (processor, "limCeiling"), -0.3f, 1e-5f);
}

// The engine must play a preset's stored values, not values one float step
// away after the trip through the host's normalised range.
TEST_F (PresetManagerTest, EveryFactoryPresetArrivesBitForBit)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    for (int p = 0; p < static_cast<int> (pm.banks()[0].presets.size()); ++p)
    {
        pm.loadPreset (p);
        for (const auto& [id, value] : pm.banks()[0].presets[static_cast<size_t> (p)].values.inIdOrder())
            ASSERT_EQ (plain (processor, id.toRawUTF8()), value)
                << pm.banks()[0].presets[static_cast<size_t> (p)].name << " " << id;
    }
}

TEST_F (PresetManagerTest, PresetsNeverTouchTheMasterVolume)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    setPlainValue (processor, "masterVol", -20.0f);
    pm.loadPreset (5);
    EXPECT_NEAR (plain (processor, "masterVol"), -20.0f, 1e-4f);
    ASSERT_TRUE (pm.savePresetAs ("MINE", "Kick"));
    const auto& saved = pm.banks()[static_cast<size_t> (pm.currentBank())].presets.back();
    EXPECT_EQ (saved.values.count ("masterVol"), 0u);
    EXPECT_EQ (saved.values.size(), 97u);
}

TEST_F (PresetManagerTest, SaveAsFromTheFactoryBankCreatesTheUserBank)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    setPlainValue (processor, "tonePitch", 77.0f);
    ASSERT_TRUE (pm.savePresetAs ("SAME", "Tom"));
    ASSERT_TRUE (pm.savePresetAs ("SAME", "Tom")); // a second preset of the same name is numbered

    ASSERT_EQ (pm.banks().size(), 2u);
    EXPECT_EQ (pm.currentBank(), 1);
    EXPECT_EQ (pm.banks()[1].name, "User");
    EXPECT_EQ (pm.banks()[1].file, dataFile ("User.kvbank"));
    EXPECT_EQ (pm.currentPreset(), 1);
    ASSERT_EQ (pm.banks()[1].presets.size(), 2u);

    Bank onDisk;
    ASSERT_TRUE (readBankFile (dataFile ("User.kvbank"), onDisk));
    ASSERT_EQ (onDisk.presets.size(), 2u);
    EXPECT_EQ (onDisk.presets[1].name, "SAME 2");
    EXPECT_NEAR (onDisk.presets[1].values.at ("tonePitch"), 77.0f, 1e-3f);

    EXPECT_EQ (KavorexProcessor().presets().banks().size(), 2u); // a new instance finds it
}

TEST_F (PresetManagerTest, EditingOperationsNeedAWritableCurrentPreset)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    EXPECT_FALSE (pm.savePreset());
    EXPECT_FALSE (pm.renamePreset ("X", "Kick"));
    EXPECT_FALSE (pm.deletePreset());
    EXPECT_FALSE (pm.deleteBank());
    EXPECT_EQ (pm.banks()[0].presets[0].name, "SDS-V KICK");

    ASSERT_TRUE (pm.newBank ("Edit"));
    EXPECT_EQ (pm.currentPreset(), -1);
    EXPECT_EQ (pm.getCurrentPresetName(), "INIT");
    EXPECT_FALSE (pm.savePreset());
    ASSERT_TRUE (pm.savePresetAs ("ONE", "Kick"));
    setPlainValue (processor, "level", 12.0f);
    ASSERT_TRUE (pm.savePreset());
    ASSERT_TRUE (pm.renamePreset ("RENAMED", "Snare"));
    EXPECT_NEAR (plain (processor, "level"), 12.0f, 1e-4f); // renaming applies nothing

    Bank onDisk;
    ASSERT_TRUE (readBankFile (dataFile ("Edit.kvbank"), onDisk));
    EXPECT_EQ (onDisk.presets[0].name, "RENAMED");
    EXPECT_EQ (onDisk.presets[0].category, "Snare");
    EXPECT_NEAR (onDisk.presets[0].values.at ("level"), 12.0f, 1e-4f);
}

TEST_F (PresetManagerTest, DeletingTheLastAndTheOnlyPreset)
{
    writeBankFile (makeBank ("Three", { { "A", "Kick" }, { "B", "Kick" }, { "C", "Kick" } }),
                   dataFile ("Three.kvbank"));
    KavorexProcessor processor;
    auto& pm = processor.presets();
    pm.selectBank (1);
    pm.loadPreset (2);
    ASSERT_TRUE (pm.deletePreset());
    EXPECT_EQ (pm.currentPreset(), 1);
    EXPECT_EQ (pm.getCurrentPresetName(), "B");
    EXPECT_NEAR (plain (processor, "tonePitch"), 101.0f, 1e-3f); // B was applied

    pm.loadPreset (0);
    ASSERT_TRUE (pm.deletePreset());
    ASSERT_TRUE (pm.deletePreset());
    EXPECT_EQ (pm.currentPreset(), -1);
    setPlainValue (processor, "tonePitch", 300.0f);
    EXPECT_FALSE (pm.deletePreset());
    EXPECT_NEAR (plain (processor, "tonePitch"), 300.0f, 1e-2f);
}

TEST_F (PresetManagerTest, FilterAndStepping)
{
    writeBankFile (makeBank ("Kicks", { { "K1", "Kick" }, { "K2", "Kick" }, { "K3", "Kick" } }),
                   dataFile ("Kicks.kvbank"));
    KavorexProcessor processor;
    auto& pm = processor.presets();

    pm.setFilter ("Snare");
    const auto snares = pm.getFilteredIndices();
    ASSERT_EQ (snares.size(), 56u);
    EXPECT_EQ (snares.front(), 77);
    EXPECT_EQ (snares.back(), 132);

    pm.selectBank (1); // no snares there: the filter falls back to "All"
    EXPECT_EQ (pm.filter(), "All");
    EXPECT_EQ (pm.currentPreset(), 0);

    pm.stepPreset (-1);
    EXPECT_EQ (pm.currentPreset(), 2);
    pm.stepPreset (+1);
    EXPECT_EQ (pm.currentPreset(), 0);

    pm.initPreset();
    EXPECT_EQ (pm.getCurrentPresetName(), "INIT");
    EXPECT_EQ (pm.getCurrentPresetCategory(), "Kick");
    EXPECT_NEAR (plain (processor, "tonePitch"), 120.0f, 1e-3f);
    pm.stepPreset (+1);
    EXPECT_EQ (pm.currentPreset(), 1); // the second shown preset
    pm.initPreset();
    pm.stepPreset (-1);
    EXPECT_EQ (pm.currentPreset(), 2);

    pm.loadPreset (99); // outside the bank: ignored
    EXPECT_EQ (pm.currentPreset(), 2);
}

TEST_F (PresetManagerTest, ImportNumbersTheCopyAndRescanKeepsBoth)
{
    writeBankFile (makeBank ("User Bank", { { "OLD", "Kick" } }), dataFile ("User Bank.kvbank"));
    const auto outside = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("import-me.kvbank");
    writeBankFile (makeBank ("User Bank", { { "NEW", "Hat" } }), outside);

    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_TRUE (pm.importBank (outside));
    ASSERT_EQ (pm.banks().size(), 3u);
    EXPECT_EQ (pm.banks()[2].file, dataFile ("User Bank 2.kvbank"));
    EXPECT_EQ (pm.banks()[2].name, "User Bank 2"); // two banks of one name could not be told apart
    EXPECT_EQ (pm.currentBank(), 2);
    EXPECT_EQ (pm.getCurrentPresetName(), "NEW");

    outside.deleteFile();
    pm.selectBank (0);
    pm.selectBank (1);
    pm.rescanBanks();
    ASSERT_EQ (pm.banks().size(), 3u); // both stay, each under its own name
    EXPECT_EQ (pm.currentBankRef().name, "User Bank") << "the selection follows its bank";
    EXPECT_EQ (pm.currentBankRef().presets[0].name, "OLD");
    for (const auto& bank : pm.banks())
    {
        if (bank.name == "User Bank 2")
        {
            EXPECT_EQ (bank.presets[0].name, "NEW");
        }
    }
}

TEST_F (PresetManagerTest, ImportRefusesFilesThatAreNotBanks)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    const auto junk = dataFile ("junk.txt");
    junk.replaceWithText ("<html/>");
    EXPECT_FALSE (pm.importBank (junk));
    EXPECT_FALSE (pm.importBank (dataFile ("does-not-exist.kvbank")));
    EXPECT_EQ (pm.banks().size(), 1u);

    dataFile ("broken.kvbank").replaceWithText ("not xml");
    pm.rescanBanks();
    EXPECT_EQ (pm.banks().size(), 1u); // skipped without a message
}

TEST_F (PresetManagerTest, ExportAndReimportTheFactoryBank)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    const auto exported =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("factory-export.kvbank");
    ASSERT_TRUE (pm.exportBank (exported));
    EXPECT_EQ (pm.banks().size(), 1u);
    ASSERT_TRUE (pm.importBank (exported));
    exported.deleteFile();
    ASSERT_EQ (pm.banks().size(), 2u);
    EXPECT_EQ (pm.banks()[1].name, "Factory 2");
    EXPECT_FALSE (pm.banks()[1].readOnly);
    ASSERT_EQ (pm.banks()[1].presets.size(), 276u);
    for (size_t i = 0; i < 276; ++i)
        EXPECT_EQ (pm.banks()[1].presets[i].values, pm.banks()[0].presets[i].values) << i;

    pm.selectBank (0);
    pm.rescanBanks(); // the copy has a name of its own: the factory bank stays selected
    EXPECT_EQ (pm.currentBank(), 0);
    EXPECT_EQ (pm.banks().size(), 2u);
}

TEST_F (PresetManagerTest, BankNamesNeverLeaveTheDataFolder)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    for (const char* name : { "../../x", "a/b\\c", "/etc/passwd", "..", "" })
    {
        ASSERT_TRUE (pm.newBank (name)) << name;
        const auto file = pm.banks().back().file;
        EXPECT_EQ (file.getParentDirectory(), PresetManager::getDataFolder()) << name;
        EXPECT_TRUE (file.existsAsFile()) << name;
        EXPECT_EQ (pm.banks().back().name, juce::String (*name ? name : "User"));
    }
}

TEST_F (PresetManagerTest, DeleteBankMovesItAwayAndSelectsTheFactoryBank)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_TRUE (pm.newBank ("Gone"));
    const auto file = pm.banks().back().file;
    ASSERT_TRUE (pm.deleteBank());
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_TRUE (trashFolder().getChildFile ("Gone.kvbank").existsAsFile());
    // The record a file manager restores it from.
    EXPECT_TRUE (trashFolder().getSiblingFile ("info").getChildFile ("Gone.kvbank.trashinfo").existsAsFile());
    EXPECT_EQ (pm.banks().size(), 1u);
    EXPECT_EQ (pm.currentBank(), 0);
    EXPECT_EQ (pm.currentPreset(), 0);
    EXPECT_FALSE (pm.deleteBank()); // the factory bank stays
}

TEST_F (PresetManagerTest, ABankTheTrashCannotTakeStaysListedWithItsFileUntilDeletedForGood)
{
    trashFolder().getParentDirectory().deleteRecursively();
    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_TRUE (pm.newBank ("Sticky"));
    const auto file = pm.banks().back().file;
    EXPECT_FALSE (pm.deleteBank());
    EXPECT_EQ (pm.banks().size(), 2u);
    EXPECT_TRUE (file.existsAsFile());
    ASSERT_TRUE (pm.deleteBank (true));
    EXPECT_FALSE (file.exists());
    EXPECT_EQ (pm.banks().size(), 1u);
    pm.rescanBanks();
    EXPECT_EQ (pm.banks().size(), 1u);
}

TEST_F (PresetManagerTest, RescanWithNoPresetCurrentSelectsTheFirstWithoutApplying)
{
    KavorexProcessor processor;
    auto& pm = processor.presets();
    pm.initPreset();
    pm.rescanBanks();
    EXPECT_EQ (pm.currentPreset(), 0);
    EXPECT_NEAR (plain (processor, "tonePitch"), 120.0f, 1e-3f); // still the init sound
}

TEST_F (PresetManagerTest, PresetWithoutValuesAppliesEveryDefault)
{
    const auto file = dataFile ("Bare.kvbank");
    file.replaceWithText ("<KavorexBank><Preset/></KavorexBank>");
    KavorexProcessor processor;
    auto& pm = processor.presets();
    ASSERT_EQ (pm.banks().size(), 2u);
    EXPECT_EQ (pm.banks()[1].name, "Bare");
    pm.selectBank (1);
    for (int i = 0; i < kMasterVol; ++i)
        EXPECT_EQ (plain (processor, kParamSpecs[i].id), kParamSpecs[i].defaultValue) << kParamSpecs[i].id;
}

TEST_F (PresetManagerTest, WildValuesInABankAreHeldToTheirRange)
{
    dataFile ("Wild.kvbank")
        .replaceWithText (
            "<KavorexBank name=\"Wild\"><Preset name=\"W\"><Param id=\"tonePitch\" value=\"1e300\"/>"
            "<Param id=\"level\" value=\"-5\"/><Param id=\"bits\" value=\"nan\"/></Preset></KavorexBank>");
    KavorexProcessor processor;
    processor.presets().selectBank (1);
    EXPECT_EQ (plain (processor, "tonePitch"), 2000.0f);
    EXPECT_EQ (plain (processor, "level"), 0.0f);
    EXPECT_TRUE (std::isfinite (plain (processor, "bits")));
}
} // namespace kavorex
