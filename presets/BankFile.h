#pragma once

#include "Preset.h"

namespace kavorex
{
// Writes the bank as a "KavorexBank" XML document. The library writes to a
// temporary file first, so a failed write leaves the old file as it was.
bool writeBankFile (const Bank& bank, const juce::File& file);

// Reads a bank file; false when it is not a bank at all. On success the bank
// holds the file's contents, the file, and is writable; the bank's, presets' and
// categories' names are cleaned (cleanName).
bool readBankFile (const juce::File& file, Bank& bank);
// The same, with the reason in error when it fails: kNotABankFile for XML that
// is not a bank, or why the file could not be read as XML ("the file is too
// large for a bank").
constexpr const char* kNotABankFile = "not a bank file";
bool readBankFile (const juce::File& file, Bank& bank, juce::String& error);
} // namespace kavorex
