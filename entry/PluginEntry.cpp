// The plug-in's two entry points, at the top of the house: the wrappers
// create the processor here, and the processor makes its editor here, so that
// nothing below this folder needs the editor's code.

#include "../editor/KavorexEditor.h"
#include "../plugin/KavorexProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new kavorex::KavorexProcessor();
}

namespace kavorex
{
juce::AudioProcessorEditor* KavorexProcessor::createEditor()
{
    return new KavorexEditor (*this);
}
} // namespace kavorex
