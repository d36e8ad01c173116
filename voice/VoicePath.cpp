#include "VoicePath.h"

#include "../dsp/CpuFeatures.h"

#include <atomic>

namespace
{
// AVX-512 where the processor has it: its 64-bit lanes take the voices'
// products and shifts in one instruction each. AVX2 has to build them from
// 32-bit pieces and loses to the scalar code, which every other machine runs.
VoicePath fastestVoicePath() noexcept
{
    return processorHasAvx512() ? VoicePath::Avx512 : VoicePath::Scalar;
}

// A plain word, set as the library loads, so the audio thread never waits on an
// initialisation guard.
std::atomic<int> chosenPath { static_cast<int> (fastestVoicePath()) };
} // namespace

bool voicePathAvailable (VoicePath path) noexcept
{
    switch (path)
    {
        case VoicePath::Scalar: return true;
        case VoicePath::Avx2: return processorHasAvx2();
        case VoicePath::Avx512: return processorHasAvx512();
    }
    return false;
}

VoicePath widestVoicePath() noexcept
{
    if (voicePathAvailable (VoicePath::Avx512))
        return VoicePath::Avx512;
    if (voicePathAvailable (VoicePath::Avx2))
        return VoicePath::Avx2;
    return VoicePath::Scalar;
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
