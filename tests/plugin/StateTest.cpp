#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace
{
juce::MemoryBlock stateOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}
} // namespace

TEST (PluginState, EveryParameterAndEngineSettingComesBack)
{
    KavorexProcessor source;
    juce::Random random (1234);
    for (auto* param : source.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    source.setEngineMode (1);
    source.setPolyphony (5);
    source.setBendRange (12);

    juce::MemoryBlock saved;
    source.getStateInformation (saved);

    KavorexProcessor restored;
    restoreState (restored, saved);
    for (const auto& spec : kParamSpecs)
        EXPECT_EQ (restored.parameters().getRawParameterValue (spec.id)->load(),
                   source.parameters().getRawParameterValue (spec.id)->load())
            << spec.id;
    EXPECT_EQ (restored.engineSettings().engineMode.load(), 1);
    EXPECT_EQ (restored.engineSettings().polyphony.load(), 5);
    EXPECT_EQ (restored.engineSettings().bendRange.load(), 12);

    juce::MemoryBlock again;
    restored.getStateInformation (again);
    EXPECT_EQ (again, saved); // a project saved again after reopening is unchanged
}

TEST (PluginState, HostPositionsComeBackEvenForSwitchesLeftInBetween)
{
    KavorexProcessor processor;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    const float compOn = processor.parameters().getParameter ("compOn")->getValue();

    // A host leaves every parameter at some in-between position, then restores.
    juce::Random random (99);
    for (auto* param : processor.getParameters())
        param->setValueNotifyingHost (0.05f + 0.2f * random.nextFloat());
    restoreState (processor, saved);

    EXPECT_EQ (processor.parameters().getParameter ("compOn")->getValue(), compOn);
    juce::MemoryBlock again;
    processor.getStateInformation (again);
    EXPECT_EQ (again, saved);
}

TEST (PluginState, EngineSettingsAreClampedOrDefaulted)
{
    KavorexProcessor processor;
    juce::XmlElement wild ("KAVOREX");
    wild.setAttribute ("engineMode", 7);
    wild.setAttribute ("polyphony", 0);
    wild.setAttribute ("bendRange", 48);
    restoreState (processor, stateOf (wild));
    EXPECT_EQ (processor.engineSettings().engineMode.load(), 2);
    EXPECT_EQ (processor.engineSettings().polyphony.load(), 1);
    EXPECT_EQ (processor.engineSettings().bendRange.load(), 24);

    restoreState (processor, stateOf (juce::XmlElement ("KAVOREX")));
    EXPECT_EQ (processor.engineSettings().engineMode.load(), 0);
    EXPECT_EQ (processor.engineSettings().polyphony.load(), 8);
    EXPECT_EQ (processor.engineSettings().bendRange.load(), 2);
}

TEST (PluginState, ForeignOrBrokenDataChangesNothing)
{
    KavorexProcessor processor;
    setPlainValue (processor, "tonePitch", 333.0f);
    processor.setPolyphony (3);
    juce::MemoryBlock before;
    processor.getStateInformation (before);

    juce::XmlElement foreign ("SOMETHING_ELSE");
    foreign.setAttribute ("polyphony", 12);
    restoreState (processor, stateOf (foreign));

    const char garbage[] = "not a state at all";
    processor.setStateInformation (garbage, sizeof (garbage));
    processor.setStateInformation (nullptr, 0);

    juce::MemoryBlock truncated (before.getData(), before.getSize() / 2);
    restoreState (processor, truncated);

    juce::MemoryBlock after;
    processor.getStateInformation (after);
    EXPECT_EQ (after, before);
    EXPECT_EQ (processor.engineSettings().polyphony.load(), 3);
}
