#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace kavorex
{
// Exit statuses of kavorex-render.
enum RenderToolStatus : int
{
    kStatusOk = 0,
    kStatusFailed = 1,   // a file could not be written
    kStatusBadInput = 2, // the command line, a bank, a preset or a MIDI file was not usable
};

// The whole tool: the arguments after the program name in, listings and
// progress to `out`, messages to `err`. Needs JUCE's message manager.
int runRenderTool (const juce::StringArray& args, std::ostream& out, std::ostream& err);
} // namespace kavorex
