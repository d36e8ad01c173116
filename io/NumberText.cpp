#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kavorex
{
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

// Whether a number that from_chars found beyond a double is too small for one
// (1e-400) rather than too large (1e400): the power of ten of its first
// significant digit, from the digits before the point or the zeros after it,
// plus the exponent, is below zero. Counts are held far beyond any double's
// exponent, so that no text can overflow them.
bool isBelowDoubleRange (std::string_view text) noexcept
{
    constexpr long long held = 1'000'000'000'000'000;
    size_t i = ! text.empty() && text.front() == '-' ? 1 : 0;
    long long order = 0;
    bool significant = false, fraction = false;
    for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == '.'); ++i)
    {
        if (text[i] == '.')
            fraction = true;
        else if (significant)
            order = fraction ? order : std::min (order + 1, held);
        else if (text[i] != '0')
            significant = true, order = fraction ? order : 1;
        else if (fraction)
            order = std::max (order - 1, -held);
    }
    long long exponent = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        negative = ++i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            exponent = std::min (exponent * 10 + (text[i] - '0'), held);
    }
    return order + (negative ? -exponent : exponent) < 0;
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
    if (stop != text.data() + text.size())
        return std::nullopt;
    // A number too small for a double is as near to 0 as a denormal one (1e-320) is.
    if (error == std::errc::result_out_of_range && isBelowDoubleRange (text))
        return 0.0;
    if (error != std::errc() || ! std::isfinite (value))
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
} // namespace kavorex
