#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kavorex
{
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

namespace
{
juce::String textOf (const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    return xml != nullptr ? xml->toString() : juce::String();
}

// A saved state with values no parameter can hold: beyond the range, a choice
// between two, a switch half on, a parameter without a value and one left out,
// for pad 1 and for a further pad.
juce::MemoryBlock hostileState()
{
    KavorexProcessor processor;
    auto xml = juce::AudioProcessor::getXmlFromBinary (saveState (processor).getData(),
                                                       static_cast<int> (saveState (processor).getSize()));
    const auto set = [&xml] (const char* id, const char* value) {
        auto* child = xml->getChildByAttribute ("id", id);
        if (child == nullptr)
        {
            child = xml->createNewChildElement ("PARAM");
            child->setAttribute ("id", id);
        }
        if (value == nullptr)
            child->removeAttribute ("value");
        else
            child->setAttribute ("value", value);
    };
    set ("toneTrack", "110.0");
    set ("level", "500.0");
    set ("toneWave", "2.2");
    set ("pan", "-1e30");
    set ("multiCount", "3.7");
    set ("compOn", "0.3");
    set ("drive", nullptr);
    set ("p2_level", "500.0");
    set ("p3_noiseType", "-4");
    set ("p4_mute", nullptr);
    xml->removeChildElement (xml->getChildByAttribute ("id", "bits"), true);
    xml->removeChildElement (xml->getChildByAttribute ("id", "revOn"), true);
    xml->setAttribute ("preset", 3);
    // An attribute given twice: the library's parser takes both.
    xml->removeChildElement (xml->getChildByAttribute ("id", "eqB4Freq"), true);
    xml =
        juce::parseXML (xml->toString()
                            .replace ("<KAVOREX ", "<KAVOREX filter=\"Kick\" ")
                            .replace ("</KAVOREX>", "<PARAM id=\"eqB4Freq\" value=\"500\" value=\"20.0\"/></KAVOREX>"));
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}
} // namespace

// A parameter clamps or snaps what a state gives it; the state the instance
// then saves must hold what the parameters hold, not the state's own text, so
// that it is the same after any number of restores and always in range.
TEST (PluginState, AHostileStateSavesTheSameInRangeStateAfterEveryRestore)
{
    const auto hostile = hostileState();
    KavorexProcessor processor;
    restoreState (processor, hostile);
    const auto first = textOf (saveState (processor));
    restoreState (processor, hostile);
    EXPECT_EQ (textOf (saveState (processor)), first);
    restoreState (processor, hostile);
    EXPECT_EQ (textOf (saveState (processor)), first);

    const auto saved = juce::parseXML (first);
    ASSERT_NE (saved, nullptr);
    std::vector<bool> seen (kNumParams, false);
    for (auto* child : saved->getChildIterator())
    {
        const int index = findHostParamIndex (child->getStringAttribute ("id").toRawUTF8());
        ASSERT_GE (index, 0) << child->toString();
        const auto& spec = hostParamSpec (index);
        ASSERT_TRUE (child->hasAttribute ("value")) << spec.id;
        const double value = child->getDoubleAttribute ("value");
        EXPECT_TRUE (value >= spec.min && value <= spec.max) << spec.id << " " << value;
        if (spec.kind != ParamKind::Float)
        {
            EXPECT_EQ (value, std::round (value)) << spec.id;
        }
        EXPECT_EQ (static_cast<float> (value), processor.parameters().getRawParameterValue (spec.id)->load())
            << spec.id;
        if (index < kNumParams)
            seen[static_cast<size_t> (index)] = true;
    }
    for (int i = 0; i < kNumParams; ++i)
        EXPECT_TRUE (seen[static_cast<size_t> (i)]) << kParamSpecs[i].id;
    EXPECT_EQ (processor.parameters().getRawParameterValue ("toneTrack")->load(), 100.0f);
    EXPECT_EQ (processor.parameters().getRawParameterValue ("toneWave")->load(), 2.0f);
    EXPECT_EQ (processor.parameters().getRawParameterValue ("bits")->load(), 16.0f);      // left out: its default
    EXPECT_EQ (processor.parameters().getRawParameterValue ("drive")->load(), 10.0f);     // no value: its default
    EXPECT_EQ (processor.parameters().getRawParameterValue ("eqB4Freq")->load(), 500.0f); // the first, as XML reads
    EXPECT_EQ (saved->getStringAttribute ("filter"), "Kick");
    EXPECT_EQ (processor.presets().filter(), "Kick");

    // What was saved comes back as itself in another instance.
    KavorexProcessor reopened;
    restoreState (reopened, saveState (processor));
    EXPECT_EQ (textOf (saveState (reopened)), first);
}

// A restore sets the whole instance: nothing of the state before it is left,
// even where the new state leaves a parameter out.
TEST (PluginState, NothingOfThePreviousStateLeaksIntoTheNext)
{
    KavorexProcessor fresh;
    restoreState (fresh, hostileState());
    const auto expected = textOf (saveState (fresh));

    KavorexProcessor used;
    juce::Random random (77);
    for (auto* param : used.getParameters())
        param->setValueNotifyingHost (random.nextFloat());
    used.setKitMode (true);
    used.setPolyphony (3);
    juce::ValueTree learnt (MidiLearn::kTreeType);
    learnt.appendChild (
        juce::ValueTree ("CC").setProperty ("number", 7, nullptr).setProperty ("param", "level", nullptr), nullptr);
    used.midiLearn().fromTree (learnt);
    ASSERT_EQ (used.midiLearn().controllerFor (kLevel), 7);
    const auto before = saveState (used);
    restoreState (used, before);
    used.parameters().getParameter ("revOn")->setValueNotifyingHost (0.7f); // on, but not at the end of its travel
    restoreState (used, hostileState());
    EXPECT_EQ (textOf (saveState (used)), expected);
    for (int i = 0; i < kNumHostParams; ++i)
        ASSERT_EQ (used.getParameters()[i]->getValue(), fresh.getParameters()[i]->getValue()) << hostParamSpec (i).id;
}
} // namespace kavorex
