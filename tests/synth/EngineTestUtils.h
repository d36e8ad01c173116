#pragma once

#include "synth/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace kavorex
{
// An engine prepared at a host rate, with long, quiet voices so that allocation
// tests never see a voice end by itself.
inline void prepareEngine (SynthEngine& engine, double rate, int capacity = 512)
{
    engine.prepare (rate, capacity);
    engine.setParameter (kAmpDecay, 8000.0f);
    engine.setParameter (kAmpHold, 1000.0f);
    engine.setParameter (kNoiseDecay, 5000.0f);
}

inline void renderHostSamples (SynthEngine& engine, int count)
{
    std::vector<float> left (static_cast<size_t> (count)), right (static_cast<size_t> (count));
    engine.render (left.data(), right.data(), count);
}

inline int activeVoiceCount (const SynthEngine& engine)
{
    int n = 0;
    for (const auto& voice : engine.voices())
        n += voice.active ? 1 : 0;
    return n;
}
} // namespace kavorex
