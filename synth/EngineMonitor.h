#pragma once

#include "../params/PadParams.h"

#include <atomic>

namespace kavorex
{
// What the engine publishes for the editor's views and meters: written by the
// audio thread once per block, read by the message thread at any time. Each
// value is its own atomic, so a reader may see one block's peak beside the
// next block's envelope; the views only draw them.
struct EngineMonitor
{
    // The latest hit: how many there were in all, and the last one's note and velocity.
    std::atomic<int> triggerCount { 0 };
    std::atomic<int> lastNote { 60 };
    std::atomic<int> lastVelocity { 100 };
    // Hits per pad (pad 0 is the sound itself when the kit is off), so the pad
    // strip can flash a pad's light however short its hit.
    std::atomic<int> padHits[kNumPads] {};

    // The latest hit's voice: each source's peak and the whole voice's (full scale
    // 1.0) since the previous block, and its envelopes (0..1); zero once it ends.
    std::atomic<float> peakTone { 0.0f }, peakClick { 0.0f }, peakNoise { 0.0f }, peakVoice { 0.0f };
    std::atomic<float> envAmp { 0.0f }, envNoise { 0.0f }, envBend { 0.0f }, envSweep { 0.0f }, envFilter { 0.0f },
        envClick { 0.0f };

    // The master chain: gain reductions in dB and the output's peak magnitude.
    std::atomic<float> compGainReduction { 0.0f };
    std::atomic<float> limGainReduction { 0.0f };
    std::atomic<float> outputPeak { 0.0f };
};
} // namespace kavorex
