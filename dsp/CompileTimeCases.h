#pragma once

#include <type_traits>

namespace kavorex
{
// withCases and OneOf: runtime choices as compile-time constants.
#include "CompileTimeCases.inl"
} // namespace kavorex
