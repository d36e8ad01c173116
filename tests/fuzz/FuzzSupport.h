#pragma once

#include "plugin/KavorexProcessor.h"

#include <cstddef>
#include <cstdint>

namespace kavorex
{
// Shared by the fuzz targets: one processor for the whole run, created on first
// use with HOME in a fresh temporary folder (removed at exit), so that nothing
// touches the real user's documents.
KavorexProcessor& fuzzProcessor();

// Stops the run with a crash report when a property does not hold; the fuzzer
// keeps the input that caused it.
void fuzzRequire (bool condition, const char* what);

// Every parameter's plain value lies in its range (a NaN does not).
bool parametersInRange (KavorexProcessor& processor);

// Renders one short block with a note; true when every sample is finite.
bool rendersFinite (KavorexProcessor& processor);
} // namespace kavorex
