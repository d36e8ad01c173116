#pragma once

#include <type_traits>

// withCases and OneOf: runtime choices as compile-time constants.
#include "CompileTimeCases.inl"
