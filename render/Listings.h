#pragma once

#include "plugin/KavorexProcessor.h"

#include <ostream>

namespace kavorex
{
// "ID VALUE" for every parameter, in parameter order, with the values the
// processor will read at its next block.
void printParameters (const KavorexProcessor& processor, std::ostream& out);

// "INDEX<TAB>CATEGORY<TAB>NAME" for the presets of the current bank, optionally
// only those of one category.
void listPresets (const KavorexProcessor& processor, const juce::String& category, std::ostream& out);

// The shortest decimal text that reads back as the same 32-bit float.
std::string formatExactFloat (float value);
} // namespace kavorex
