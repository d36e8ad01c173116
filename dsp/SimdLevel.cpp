#include "SimdLevel.h"

#include "CpuFeatures.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace kavorex
{

SimdLevel simdLevelAtStart() noexcept
{
    for (const char* variable : { kSimdLevelVariable, kOlderSimdLevelVariable })
    {
        const char* name = std::getenv (variable);
        if (name == nullptr)
            continue;
        SimdLevel forced = SimdLevel::Scalar;
        if (simdLevelFromName (name, forced) && simdLevelAvailable (forced))
            return forced;
        break;
    }
    return widestSimdLevel();
}

namespace
{
// A plain word, set as the library loads, so the audio thread never waits on an
// initialisation guard.
std::atomic<int> chosenLevel { static_cast<int> (simdLevelAtStart()) };
} // namespace

bool simdLevelAvailable (SimdLevel level) noexcept
{
    switch (level)
    {
        case SimdLevel::Scalar: return true;
        case SimdLevel::Avx2: return processorHasAvx2();
        case SimdLevel::Avx512:
        case SimdLevel::Avx512Multiply: return processorHasAvx512();
    }
    return false;
}

// AVX-512 where the processor has it: its 64-bit lanes take the voices'
// products and shifts in one instruction each. Otherwise AVX2, which builds
// some of them from 32-bit pieces but still renders several voices at once
// faster than the scalar code; the scalar level where neither is there.
SimdLevel widestSimdLevel() noexcept
{
    if (processorHasAvx512())
        return processorIsAmd() ? SimdLevel::Avx512Multiply : SimdLevel::Avx512;
    if (processorHasAvx2())
        return SimdLevel::Avx2;
    return SimdLevel::Scalar;
}

const char* simdLevelName (SimdLevel level) noexcept
{
    switch (level)
    {
        case SimdLevel::Scalar: return "scalar";
        case SimdLevel::Avx2: return "avx2";
        case SimdLevel::Avx512: return "avx512";
        case SimdLevel::Avx512Multiply: return "avx512-mul";
    }
    return "?";
}

bool simdLevelFromName (const char* name, SimdLevel& level) noexcept
{
    for (SimdLevel candidate : kAllSimdLevels)
        if (name != nullptr && std::strcmp (name, simdLevelName (candidate)) == 0)
        {
            level = candidate;
            return true;
        }
    return false;
}

SimdLevel simdLevel() noexcept
{
    return static_cast<SimdLevel> (chosenLevel.load (std::memory_order_relaxed));
}

void useSimdLevel (SimdLevel level) noexcept
{
    chosenLevel.store (static_cast<int> (simdLevelAvailable (level) ? level : SimdLevel::Scalar),
                       std::memory_order_relaxed);
}
} // namespace kavorex
