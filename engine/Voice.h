#pragma once

#include "VoiceParams.h"

#include <cstdint>

// One of the engine's 24 drum voices. The allocation fields are driven by
// SynthEngine; the source and shaping fields by the voice's own rendering.
struct Voice
{
    static constexpr int kSeedCount = 7;

    // allocation
    int32_t note = -1;
    bool active = false;
    bool fading = false;
    bool released = false;
    uint32_t age = 0;
    bool monitored = false;
    int32_t velocity = 0;   // Q15
    int32_t keyOffset = 0;  // note - 60
    int32_t fadeGain = 32768;
    int32_t fadeStep = 1;
    uint32_t rng = 0;

    // monitor
    int32_t toneMax = 0, clickMax = 0, noiseMax = 0, outMax = 0;
    int32_t ampOut = 0, noiseOut = 0;

    // Starts a note. seeds holds x1..x7 of the note counter's xorshift sequence.
    void start (const VoiceParams& p, int midiNote, int midiVelocity, const uint32_t (&seeds)[kSeedCount]) noexcept;

    // Adds count samples into the buses at the internal rate; may end the voice early.
    void render (const VoiceParams& p, const int32_t* pitchTable, int32_t* left, int32_t* right, int count) noexcept;

    // Current envelope values for the editor, Q30.
    int32_t bendEnvelope() const noexcept;
    int32_t sweepEnvelope() const noexcept;
    int32_t filterEnvelope() const noexcept;
    int32_t clickEnvelope() const noexcept;
};
