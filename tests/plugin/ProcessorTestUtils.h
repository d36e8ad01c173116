#pragma once

#include "plugin/KavorexProcessor.h"

namespace kavorex
{
// Sets a parameter to a plain value through the host interface.
inline void setPlainValue (KavorexProcessor& processor, const char* id, float value)
{
    auto* param = processor.parameters().getParameter (id);
    param->setValueNotifyingHost (param->convertTo0to1 (value));
}

// Renders one block with the given MIDI and returns the buffer.
inline juce::AudioBuffer<float> renderBlock (KavorexProcessor& processor, int channels, int samples,
                                             juce::MidiBuffer midi = {})
{
    juce::AudioBuffer<float> buffer (channels, samples);
    buffer.clear();
    processor.processBlock (buffer, midi);
    return buffer;
}

inline juce::MemoryBlock saveState (KavorexProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline void restoreState (KavorexProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
}
} // namespace kavorex
