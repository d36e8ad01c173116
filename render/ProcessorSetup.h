#pragma once

#include "RenderOptions.h"
#include "plugin/KavorexProcessor.h"

namespace kavorex
{
// Brings a new processor into the state the options describe, as a host and a
// user would before playback: the bank, the preset (or the defaults), the
// --set values, then the engine settings. `presetIndex` >= 0 picks a preset of
// the current bank by index instead of by name (used by --export-all).
// False, with a message, for an unknown bank or preset or an unreadable bank file.
bool configureProcessor (KavorexProcessor& processor, const RenderOptions& options, juce::String& error,
                         int presetIndex = -1);

// Sets one parameter through the host interface, or one engine setting.
void applyAssignment (KavorexProcessor& processor, const Assignment& assignment);

// True when the text names a bank file rather than a bank.
bool isBankFilePath (const juce::String& bank);
} // namespace kavorex
