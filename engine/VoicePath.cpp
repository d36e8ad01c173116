/*
 * Holds one process-wide voice path, starting as scalar, and checks the processor when a path is
 * chosen, so reading it back needs no further test.
 */
#include "VoicePath.h"

#include "../effects/CpuFeatures.h"

#include <atomic>

namespace
{
// A plain word, so the audio thread never waits on an initialisation guard.
std::atomic<int> chosenPath { static_cast<int> (VoicePath::Scalar) };
} // namespace

bool voicePathAvailable (VoicePath path) noexcept
{
    switch (path)
    {
        case VoicePath::Scalar:
            return true;
        case VoicePath::Avx2:
            return processorHasAvx2();
        case VoicePath::Avx512:
            return processorHasAvx512();
    }
    // Reached only by a value outside the enumerators, which then counts as unavailable.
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
    // The fallback skips narrower vector paths: Avx512 requested where only AVX2 runs stores
    // Scalar, not Avx2.
    chosenPath.store (static_cast<int> (voicePathAvailable (path) ? path : VoicePath::Scalar), std::memory_order_relaxed);
}
