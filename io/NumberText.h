#pragma once

#include <optional>
#include <string_view>

namespace kavorex
{
// Readers for numbers that come from outside (bank files, host states, the
// settings file, command lines). The library's own number reading overflows a
// signed int on a long exponent or digit string; these cannot, and they do not
// depend on the C locale. White space around the number and a leading '+' are
// allowed; anything else in the text makes it "not a number".

// A finite double; nullopt for anything else, including values beyond double.
// A number too small for a double (1e-400) reads as 0.
std::optional<double> parseFiniteNumber (std::string_view text) noexcept;

// A finite number as a float, held to the float range: what parameter values must be.
std::optional<float> parseFloatValue (std::string_view text) noexcept;

// A whole number in long long; nullopt when malformed or out of range.
std::optional<long long> parseWholeNumber (std::string_view text) noexcept;

// An integer setting such as a voice count or a window scale: a whole number
// (or a number with a fraction, truncated as before) held to [low, high];
// fallback when the text is not a number at all.
int parseClampedInt (std::string_view text, int low, int high, int fallback) noexcept;
} // namespace kavorex
