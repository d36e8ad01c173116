#include "ValueParsing.h"

#include "../io/NumberText.h"

#include <string>
#include <string_view>

namespace kavorex
{
namespace
{
// Command-line numbers are the whole argument: no white space around them.
bool hasSurroundingSpace (const juce::String& text)
{
    return text != text.trim();
}
} // namespace

std::optional<double> parseNumber (const juce::String& text)
{
    if (hasSurroundingSpace (text))
        return std::nullopt;
    const std::string digits = text.toStdString();
    return parseFiniteNumber (std::string_view (digits));
}

std::optional<long long> parseWholeNumber (const juce::String& text)
{
    if (hasSurroundingSpace (text))
        return std::nullopt;
    const std::string digits = text.toStdString();
    return kavorex::parseWholeNumber (std::string_view (digits));
}

std::optional<double> parseTime (const juce::String& text)
{
    const auto value = parseNumber (text);
    if (! value || *value < 0.0)
        return std::nullopt;
    return value;
}
} // namespace kavorex
