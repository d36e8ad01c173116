#pragma once

#include "dsp/SimdLevel.h"

#include <vector>

namespace kavorex
{

// The SIMD levels this processor runs: the tests that prove the bits repeat
// their work on each.
inline std::vector<SimdLevel> runnableSimdLevels()
{
    std::vector<SimdLevel> levels;
    for (SimdLevel level : kAllSimdLevels)
        if (simdLevelAvailable (level))
            levels.push_back (level);
    return levels;
}

// Runs on one level while it lives, then returns to the level before.
struct SimdLevelScope
{
    explicit SimdLevelScope (SimdLevel level) : previous (simdLevel()) { useSimdLevel (level); }
    ~SimdLevelScope() { useSimdLevel (previous); }
    const SimdLevel previous;
    SimdLevelScope (const SimdLevelScope&) = delete;
    SimdLevelScope& operator= (const SimdLevelScope&) = delete;
};

// Calls run (level) on every level this processor runs, the scalar reference
// first, each with that level in use.
template <typename Run>
void forEachSimdLevel (Run&& run)
{
    for (SimdLevel level : runnableSimdLevels())
    {
        const SimdLevelScope scope (level);
        run (level);
    }
}
} // namespace kavorex
