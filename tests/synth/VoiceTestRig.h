#pragma once

#include "synth/SynthEngine.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kavorex
{
// A SynthEngine prepared at a host rate, with helpers to set parameters, start
// notes and render one voice's bus output directly (no decimator, no effects).
struct VoiceRig
{
    SynthEngine engine;

    explicit VoiceRig (double hostRate = 48000.0, int blockCapacity = 512)
    {
        engine.prepare (hostRate, blockCapacity);
        // The master chain is not under test here.
        set ({ { kEqOn, 0.0f }, { kCompOn, 0.0f }, { kLimOn, 0.0f }, { kRevOn, 0.0f } });
    }

    void set (int index, float value) { engine.setParameter (index, value); }

    void set (std::initializer_list<std::pair<int, float>> values)
    {
        for (const auto& [index, value] : values)
            set (index, value);
    }

    // A plain sine tone: no bend, click, noise, drive or velocity scaling, long decay.
    void useSineTone()
    {
        set ({ { kToneWave, 0.0f },
               { kToneShape, 0.0f },
               { kToneLevel, 100.0f },
               { kBendAmount, 0.0f },
               { kClickLevel, 0.0f },
               { kNoiseLevel, 0.0f },
               { kDrive, 0.0f },
               { kAmpAttack, 0.0f },
               { kAmpDecay, 8000.0f },
               { kAmpVel, 0.0f },
               { kLevel, 100.0f },
               { kPan, 0.0f } });
    }

    Voice& play (int note, int velocity = 127)
    {
        engine.noteOn (note, velocity);
        for (auto& voice : engine.voices())
            if (voice.monitored)
                return voice;
        return engine.voices()[0];
    }

    // Renders count internal-rate samples of one voice into fresh buses.
    void renderVoice (Voice& voice, int count, std::vector<int32_t>& left, std::vector<int32_t>& right)
    {
        left.assign (static_cast<size_t> (count), 0);
        right.assign (static_cast<size_t> (count), 0);
        if (voice.active)
            voice.render (engine.voiceParams(), engine.filterPitchTable(), left.data(), right.data(), count);
    }

    std::vector<int32_t> renderVoiceLeft (Voice& voice, int count)
    {
        std::vector<int32_t> left, right;
        renderVoice (voice, count, left, right);
        return left;
    }

    // Renders one sample at a time and records a field of the voice after each.
    template <typename Read>
    std::vector<int64_t> trace (Voice& voice, int count, Read read)
    {
        std::vector<int64_t> values;
        values.reserve (static_cast<size_t> (count));
        int32_t l = 0, r = 0;
        for (int i = 0; i < count; ++i)
        {
            if (voice.active)
                voice.render (engine.voiceParams(), engine.filterPitchTable(), &l, &r, 1);
            values.push_back (read (voice));
        }
        return values;
    }

    int internalSamples (double ms) const { return static_cast<int> (ms * 0.001 * engine.internalSampleRate()); }
};

// The seeds x1..x7 the engine derives for its n-th note start after construction
// (the note counter starts at 1 and is incremented before use).
inline std::vector<uint32_t> noteSeeds (uint32_t noteStart)
{
    uint32_t s = (noteStart + 1u) * 0x9E3779B1u + 1u;
    if (s == 0)
        s = 0x1234567u;
    std::vector<uint32_t> seeds;
    for (int i = 0; i < 7; ++i)
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        seeds.push_back (s);
    }
    return seeds;
}
} // namespace kavorex
