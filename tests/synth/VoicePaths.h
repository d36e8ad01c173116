#pragma once

#include "voice/VoicePath.h"

#include <vector>

namespace kavorex
{
// The voice paths this processor runs: the tests that prove the bits repeat
// their renders on each.
inline std::vector<VoicePath> runnableVoicePaths()
{
    std::vector<VoicePath> paths;
    for (VoicePath path : kAllVoicePaths)
        if (voicePathAvailable (path))
            paths.push_back (path);
    return paths;
}

// Renders on one path while it lives, then returns to the path before.
struct VoicePathScope
{
    explicit VoicePathScope (VoicePath path) : previous (voicePath()) { useVoicePath (path); }
    ~VoicePathScope() { useVoicePath (previous); }
    const VoicePath previous;
    VoicePathScope (const VoicePathScope&) = delete;
    VoicePathScope& operator= (const VoicePathScope&) = delete;
};
} // namespace kavorex
