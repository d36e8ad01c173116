#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace kavorex
{
// Strict readers for command-line numbers: the whole text must be the number,
// independent of the C locale, and finite. Anything else is "malformed".

std::optional<double> parseNumber (const juce::String& text);
std::optional<long long> parseWholeNumber (const juce::String& text);

// A time in seconds: a finite number of zero or more.
std::optional<double> parseTime (const juce::String& text);
} // namespace kavorex
