#include "PresetTestUtils.h"

namespace kavorex
{
using ProgramState = EmptyDataFolder;

TEST_F (ProgramState, ProgramsAreThePresetsOfTheCurrentBank)
{
    KavorexProcessor processor;
    EXPECT_EQ (processor.getNumPrograms(), 276);
    EXPECT_EQ (processor.getProgramName (0), "SDS-V KICK");
    EXPECT_EQ (processor.getProgramName (276), "INIT");
    EXPECT_EQ (processor.getProgramName (-1), "INIT");

    processor.setCurrentProgram (8);
    EXPECT_EQ (processor.getCurrentProgram(), 8);
    EXPECT_NEAR (plain (processor, "tonePitch"), 34.0f, 1e-3f); // "EURO KICK"
    processor.setCurrentProgram (1000);
    EXPECT_EQ (processor.getCurrentProgram(), 8);

    processor.presets().initPreset();
    EXPECT_EQ (processor.getCurrentProgram(), 0);

    ASSERT_TRUE (processor.presets().newBank ("Empty"));
    EXPECT_EQ (processor.getNumPrograms(), 1);
}

TEST_F (ProgramState, StateCarriesParametersSelectionAndSettings)
{
    writeBankFile (makeBank ("Mine", { { "A", "Kick" }, { "B", "Snare" } }), dataFile ("Mine.kvbank"));
    KavorexProcessor source;
    source.presets().selectBank (1);
    source.presets().loadPreset (1);
    source.presets().setFilter ("Snare");
    setPlainValue (source, "drive", 42.0f);
    source.setEngineMode (2);
    source.setPolyphony (12);
    source.setBendRange (7);
    const auto state = saveState (source);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "KAVOREX");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1.0");
    EXPECT_EQ (xml->getStringAttribute ("bank"), "Mine");
    EXPECT_EQ (xml->getIntAttribute ("preset"), 1);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "B");

    KavorexProcessor restored;
    restoreState (restored, state);
    EXPECT_EQ (restored.presets().currentBank(), 1);
    EXPECT_EQ (restored.presets().currentPreset(), 1);
    EXPECT_EQ (restored.presets().filter(), "Snare");
    EXPECT_NEAR (plain (restored, "drive"), 42.0f, 1e-4f);
    EXPECT_EQ (restored.engineSettings().engineMode.load(), 2);
    EXPECT_EQ (restored.engineSettings().polyphony.load(), 12);
    EXPECT_EQ (restored.engineSettings().bendRange.load(), 7);
}

TEST_F (ProgramState, InitSurvivesSaveAndRestore)
{
    KavorexProcessor source;
    source.presets().initPreset();
    setPlainValue (source, "tonePitch", 222.0f);
    const auto state = saveState (source);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (xml->getIntAttribute ("preset"), -1);
    EXPECT_EQ (xml->getStringAttribute ("presetName"), "INIT");

    KavorexProcessor restored;
    restoreState (restored, state);
    EXPECT_EQ (restored.presets().currentPreset(), -1);
    EXPECT_EQ (restored.presets().getCurrentPresetName(), "INIT");
    EXPECT_NEAR (plain (restored, "tonePitch"), 222.0f, 1e-2f);
}

TEST_F (ProgramState, RestoreNamingADeletedBankKeepsTheCurrentBank)
{
    KavorexProcessor source;
    ASSERT_TRUE (source.presets().newBank ("Doomed"));
    ASSERT_TRUE (source.presets().savePresetAs ("ONLY", "FX"));
    const auto state = saveState (source);
    ASSERT_TRUE (source.presets().deleteBank());

    KavorexProcessor restored;
    restoreState (restored, state);
    EXPECT_EQ (restored.presets().currentBank(), 0);
    EXPECT_EQ (restored.presets().currentPreset(), 0); // index 0 is valid in the factory bank

    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    xml->setAttribute ("preset", 5000);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    restoreState (restored, edited);
    EXPECT_EQ (restored.presets().currentPreset(), -1);
    EXPECT_EQ (restored.presets().getCurrentPresetName(), "ONLY");
}
} // namespace kavorex
