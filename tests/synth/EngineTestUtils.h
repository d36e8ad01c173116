#pragma once

#include "presets/FactoryPresetTable.h"
#include "synth/SynthEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A factory sound by name; a name the table lacks fails the test.
inline const FactoryPresetRecord& factory (const char* name)
{
    for (const auto& record : kFactoryPresets)
        if (std::strcmp (record.name, name) == 0)
            return record;
    ADD_FAILURE() << "no factory sound " << name;
    return kFactoryPresets[0];
}

// Seconds of the engine's output in blocks of 256: the left channel, then the right.
inline std::vector<float> renderSeconds (SynthEngine& engine, double seconds)
{
    const int total = static_cast<int> (seconds * engine.hostSampleRate());
    std::vector<float> left (static_cast<size_t> (total)), right (static_cast<size_t> (total));
    for (int done = 0; done < total; done += 256)
    {
        const int n = std::min (256, total - done);
        engine.render (left.data() + done, right.data() + done, n);
    }
    left.insert (left.end(), right.begin(), right.end());
    return left;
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
