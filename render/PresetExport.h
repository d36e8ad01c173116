#pragma once

#include "RenderOptions.h"
#include "../io/NameText.h"

#include <ostream>

namespace kavorex
{
// --export-all: renders every preset of the current bank (or of one category)
// with note 60 at velocity 100 to DIR/<category>/<name>.wav, each file starting
// on its hit (the limiter's look-ahead dropped), each in a fresh
// processor set up by the other options, and prints one progress line per file.
// A bank problem is reported before anything is written (`badInput` true);
// a failed write stops the export (`badInput` false).
bool exportAllPresets (const RenderOptions& options, std::ostream& progress, juce::String& error, bool& badInput);
} // namespace kavorex
