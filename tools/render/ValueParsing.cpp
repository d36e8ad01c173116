#include "ValueParsing.h"

#include <charconv>
#include <cmath>
#include <string>

std::optional<double> parseNumber (const juce::String& text)
{
    const std::string s = text.toStdString();
    // from_chars does not accept a leading '+'; allow it so "+3" reads as 3.
    const char* begin = s.data() + (! s.empty() && s[0] == '+' ? 1 : 0);
    const char* end = s.data() + s.size();
    if (begin == end)
        return std::nullopt;
    double value = 0.0;
    const auto [stop, error] = std::from_chars (begin, end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<long long> parseWholeNumber (const juce::String& text)
{
    const std::string s = text.toStdString();
    const char* begin = s.data() + (! s.empty() && s[0] == '+' ? 1 : 0);
    const char* end = s.data() + s.size();
    if (begin == end)
        return std::nullopt;
    long long value = 0;
    const auto [stop, error] = std::from_chars (begin, end, value);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<double> parseTime (const juce::String& text)
{
    const auto value = parseNumber (text);
    if (! value || *value < 0.0)
        return std::nullopt;
    return value;
}
