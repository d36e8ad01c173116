// The processor without its editor, for the programs and tests that never
// open one (the render tool, the processor's tests, the fuzz targets): they
// link this file in place of PluginEntry.cpp and so carry none of the
// editor's code, skins or fonts.

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
juce::AudioProcessorEditor* KavorexProcessor::createEditor()
{
    return nullptr;
}
} // namespace kavorex
