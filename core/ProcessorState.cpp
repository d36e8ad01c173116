// Host programs and the plug-in state: every parameter plus the engine settings.

#include "KavorexProcessor.h"

int KavorexProcessor::getNumPrograms() { return 1; }
int KavorexProcessor::getCurrentProgram() { return 0; }
void KavorexProcessor::setCurrentProgram (int) {}
const juce::String KavorexProcessor::getProgramName (int) { return "INIT"; }
void KavorexProcessor::changeProgramName (int, const juce::String&) {}

void KavorexProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    state.setProperty ("version", "1.0", nullptr);
    state.setProperty ("bank", "Factory", nullptr);
    state.setProperty ("preset", -1, nullptr);
    state.setProperty ("presetName", "INIT", nullptr);
    state.setProperty ("filter", "All", nullptr);
    state.setProperty ("engineMode", engineMode.load(), nullptr);
    state.setProperty ("polyphony", polyphony.load(), nullptr);
    state.setProperty ("bendRange", bendRange.load(), nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void KavorexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType()))
        return;

    const auto tree = juce::ValueTree::fromXml (*xml);
    engineMode.store (juce::jlimit (0, 2, static_cast<int> (tree.getProperty ("engineMode", 0))));
    polyphony.store (juce::jlimit (1, 16, static_cast<int> (tree.getProperty ("polyphony", 8))));
    bendRange.store (juce::jlimit (1, 24, static_cast<int> (tree.getProperty ("bendRange", 2))));
    valueTreeState.replaceState (tree);
}

void KavorexProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

void KavorexProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setStateInformation (data, sizeInBytes);
}
