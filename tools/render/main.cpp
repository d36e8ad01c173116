// kavorex-render: renders presets and MIDI to WAV files through the plug-in's own processor.

#include "RenderTool.h"

#include <juce_events/juce_events.h>

#include <iostream>

using namespace kavorex;

int main (int argc, char** argv)
{
    // The preset manager announces changes through the message manager; nothing
    // here opens a window, so no display is needed.
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));
    return runRenderTool (args, std::cout, std::cerr);
}
