#include "VoicePath.h"

#include "../dsp/CpuFeatures.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace kavorex
{
VoicePath voicePathAtStart() noexcept
{
    VoicePath forced = VoicePath::Scalar;
    const char* name = std::getenv (kVoicePathVariable);
    if (name != nullptr && voicePathFromName (name, forced) && voicePathAvailable (forced))
        return forced;
    return widestVoicePath();
}

namespace
{
// A plain word, set as the library loads, so the audio thread never waits on an
// initialisation guard.
std::atomic<int> chosenPath { static_cast<int> (voicePathAtStart()) };
} // namespace

bool voicePathAvailable (VoicePath path) noexcept
{
    switch (path)
    {
        case VoicePath::Scalar: return true;
        case VoicePath::Avx2: return processorHasAvx2();
        case VoicePath::Avx512:
        case VoicePath::Avx512Multiply: return processorHasAvx512();
    }
    return false;
}

// AVX-512 where the processor has it: its 64-bit lanes take the voices'
// products and shifts in one instruction each. Otherwise AVX2, which builds
// some of them from 32-bit pieces but still renders several voices at once
// faster than the scalar code (and a drum pattern of a few as fast); the
// scalar path where neither is there.
VoicePath widestVoicePath() noexcept
{
    if (processorHasAvx512())
        return processorIsAmd() ? VoicePath::Avx512Multiply : VoicePath::Avx512;
    if (processorHasAvx2())
        return VoicePath::Avx2;
    return VoicePath::Scalar;
}

const char* voicePathName (VoicePath path) noexcept
{
    switch (path)
    {
        case VoicePath::Scalar: return "scalar";
        case VoicePath::Avx2: return "avx2";
        case VoicePath::Avx512: return "avx512";
        case VoicePath::Avx512Multiply: return "avx512-mul";
    }
    return "?";
}

bool voicePathFromName (const char* name, VoicePath& path) noexcept
{
    for (VoicePath candidate : kAllVoicePaths)
        if (name != nullptr && std::strcmp (name, voicePathName (candidate)) == 0)
        {
            path = candidate;
            return true;
        }
    return false;
}

VoicePath voicePath() noexcept
{
    return static_cast<VoicePath> (chosenPath.load (std::memory_order_relaxed));
}

void useVoicePath (VoicePath path) noexcept
{
    chosenPath.store (static_cast<int> (voicePathAvailable (path) ? path : VoicePath::Scalar),
                      std::memory_order_relaxed);
}
} // namespace kavorex
