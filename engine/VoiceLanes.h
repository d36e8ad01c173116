#pragma once

#include "Voice.h"
#include "VoicePath.h"

#include <cstdint>

// Several voices rendered side by side: each voice runs its sources and
// envelopes on its own (they hold every per-voice event: repeats, stage
// changes, the end and the fade), then the filters and the shaping stages run
// for all of them at once, one voice per lane. The voices share their settings,
// so one vector instruction serves a sample of every voice in the group.

// The widest lane group (AVX-512: eight 64-bit lanes; AVX2 uses four) and the
// most voices one call renders.
constexpr int kVoiceLanes = 8;
constexpr int kLaneVoicesMax = 24;

// What the sources of each voice in a group leave for the lanes, sample-major,
// so that one row holds one sample of every voice (a narrower group uses the
// first columns).
struct LaneSources
{
    using Row64 = int64_t[kVoiceLanes];
    using Row32 = int32_t[kVoiceLanes];

    Row64 tone[Voice::kChunk];     // the tone's contribution (the start of the voice sum)
    Row64 noiseIn[Voice::kChunk];  // the noise filter's input
    Row32 noiseEnv[Voice::kChunk]; // the noise envelope; 0 where the noise does not run
    Row64 click[Voice::kChunk];    // the click's contribution, added after the voice filter
    Row32 fade[Voice::kChunk];     // the fade gain of a fading voice
    // The filter coefficients in force at each sample: the noise filter's
    // stages and the voice filter's.
    Row32 noiseA1[Voice::kChunk], noiseA2[Voice::kChunk], noiseA3[Voice::kChunk], noiseK[Voice::kChunk];
    Row32 secondA1[Voice::kChunk], secondA2[Voice::kChunk], secondA3[Voice::kChunk];
    Row32 filterA1[Voice::kChunk], filterA2[Voice::kChunk], filterA3[Voice::kChunk], filterK[Voice::kChunk];
};

// The working memory of the lane renderer, sized once (it is kept by the engine).
struct VoiceLaneScratch
{
    LaneSources sources {};
    // Each voice's additions to the buses, sample-major (one column per voice, in index order).
    int64_t outLeft[Voice::kChunk][kLaneVoicesMax] {};
    int64_t outRight[Voice::kChunk][kLaneVoicesMax] {};
};

// Adds count internal-rate samples of the given active voices (in index order)
// into the buses, as rendering each voice in turn would, bit for bit. path is
// a vector path the processor runs.
void renderVoicesInLanes (VoicePath path, Voice* const* voices, int voiceCount, const VoiceParams& p,
                          const int32_t* pitchTable, int32_t* left, int32_t* right, int count,
                          VoiceLaneScratch& scratch) noexcept;
