#include "VoicePath.h"

#include "../effects/CpuFeatures.h"

#include <atomic>

namespace
{
// -1 until the first rendering call reads it; a plain word, so the audio
// thread never waits on an initialisation guard.
std::atomic<int> chosenPath { -1 };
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
    return false;
}

VoicePath fastestVoicePath() noexcept
{
    if (voicePathAvailable (VoicePath::Avx512))
        return VoicePath::Avx512;
    if (voicePathAvailable (VoicePath::Avx2))
        return VoicePath::Avx2;
    return VoicePath::Scalar;
}

VoicePath voicePath() noexcept
{
    int path = chosenPath.load (std::memory_order_relaxed);
    if (path < 0)
    {
        path = static_cast<int> (fastestVoicePath());
        chosenPath.store (path, std::memory_order_relaxed);
    }
    return static_cast<VoicePath> (path);
}

void useVoicePath (VoicePath path) noexcept
{
    chosenPath.store (static_cast<int> (voicePathAvailable (path) ? path : VoicePath::Scalar), std::memory_order_relaxed);
}
