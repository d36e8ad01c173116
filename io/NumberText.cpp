#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace
{
bool isSpace (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

// The text without surrounding white space and without a leading '+', which
// from_chars does not take.
std::string_view numberPart (std::string_view text) noexcept
{
    while (! text.empty() && isSpace (text.front()))
        text.remove_prefix (1);
    while (! text.empty() && isSpace (text.back()))
        text.remove_suffix (1);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix (1);
    return text;
}
} // namespace

std::optional<double> parseFiniteNumber (std::string_view text) noexcept
{
    text = numberPart (text);
    if (text.empty())
        return std::nullopt;
    double value = 0.0;
    const auto [stop, error] =
        std::from_chars (text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || stop != text.data() + text.size() || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::optional<float> parseFloatValue (std::string_view text) noexcept
{
    const auto value = parseFiniteNumber (text);
    if (! value)
        return std::nullopt;
    // Beyond the float range (1e300) the number is held at its edge, which the
    // parameter then limits to its own range; converting it would be undefined.
    constexpr double largest = std::numeric_limits<float>::max();
    return static_cast<float> (std::clamp (*value, -largest, largest));
}

std::optional<long long> parseWholeNumber (std::string_view text) noexcept
{
    text = numberPart (text);
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    const auto [stop, error] = std::from_chars (text.data(), text.data() + text.size(), value);
    if (error != std::errc() || stop != text.data() + text.size())
        return std::nullopt;
    return value;
}

int parseClampedInt (std::string_view text, int low, int high, int fallback) noexcept
{
    const auto value = parseFiniteNumber (text);
    if (! value)
        return fallback;
    if (*value <= low)
        return low;
    if (*value >= high)
        return high;
    return static_cast<int> (*value);
}
