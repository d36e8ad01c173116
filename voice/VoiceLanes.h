#pragma once

#include "Voice.h"
#include "../dsp/SimdLevel.h"

#include <cstdint>

namespace kavorex
{
// Several voices rendered side by side: each voice runs its sources on its own
// (they hold every per-voice event: repeats, stage changes, the end and the
// fade), then the filters and the shaping stages run for all of them at once,
// one voice per lane. The envelopes of the voices in their plain decay run in
// the lanes too. The voices share their settings, so one vector instruction
// serves a sample of every voice in the group.
//
// The map, for one chunk (up to kVoiceChunk samples) of one group of voices
// (LaneRenderer::renderGroup in VoiceLaneRenderer.inl):
//   1. envelopes: the voices in their plain decay step their envelopes together
//      (EnvelopeLanes::run, VoiceEnvelopeLanes.inl) into LaneEnvelopes, rows of
//      one sample of every voice; EnvelopeLanes::spread turns the rows into
//      each voice's own VoiceEnvelopeSlot;
//   2. sources: each voice runs its tone, click and events (and its envelopes,
//      where they do not decay plainly) into its own VoiceSignalSlot, and
//      leaves the noise filter's input, the noise envelope, the fade and the
//      filters' renewed coefficients in the rows of LaneSources;
//   3. rows: the tone and the click go from the slots into LaneSources' rows
//      (signalRows, through a transpose);
//   4. sums: the noise filter, the voice filter and the click, every voice at
//      once (sumLanes), with the memories and coefficients in force held in
//      LaneMemory;
//   5. shaping: drive, bit and rate reduction and the engine mode (shapeChunk, as the scalar voice);
//   6. output: the DC blocker, gain, fade and pan into
//      VoiceLaneScratch::outLeft and outRight, one column per lane
//      (outputLanes), then added to the buses in the voices' order
//      (addGroupToBus) before the next group;
//   7. each voice takes its memories back from LaneMemory (storeLane), and
//      the monitored voice its peaks, from its lane of the noise and output
//      rows that steps 4 and 6 stored (lanePeak).
// The per-sample arithmetic of steps 4 to 6 is the scalar voice's own
// (../dsp/SampleKernels.inl); the vector operations it needs beyond the
// compiler's operators are in LaneVocabulary.inl.

// The widest lane group (AVX-512: eight 64-bit lanes, or four for a group of
// four voices or fewer; AVX2 uses four) and the most voices one call renders.
constexpr int kVoiceLanes = 8;
constexpr int kLaneVoicesMax = 24;

// One voice's signals as its passes leave them, a cache line apart from the
// next voice's (so that the voices' arrays do not share cache sets).
struct VoiceSignalSlot
{
    SourceSignals signals;
    int64_t spare[8];
};

// What the sources of each voice in a group leave for the lanes, sample-major,
// so that one row holds one sample of every voice (a narrower group uses the
// first columns).
struct LaneSources
{
    using Row64 = int64_t[kVoiceLanes];
    using Row32 = int32_t[kVoiceLanes];
    // One spare row per array: a chunk's arrays are then a cache line apart
    // from a multiple of 4 KB, so the rows of one sample do not all compete for
    // the same few cache sets (the voices write a sample of each in turn).
    static constexpr int kRows64 = kVoiceChunk + 1, kRows32 = kVoiceChunk + 2;

    // Each voice's passes work in its own slot; the lanes take the tone and
    // the click from there into the rows below.
    VoiceSignalSlot signalSlots[kVoiceLanes];
    Row64 tone[kRows64];     // the tone's contribution (the start of the voice sum)
    Row64 noiseIn[kRows64];  // the noise filter's input
    Row32 noiseEnv[kRows32]; // the noise envelope; 0 where the noise does not run
    Row64 click[kRows64];    // the click's contribution, added after the voice filter
    Row32 fade[kRows32];     // the fade gain of a fading voice
    // A voice writes its filters' coefficients only where they change (at
    // most every eight samples): the rows below hold values only where
    // coefsRenewed is 1, and the lanes keep each voice's coefficients in force
    // from the last renewal (or from the voice, at the start of the chunk).
    using RowMark = int8_t[kVoiceLanes];
    RowMark coefsRenewed[kRows32];
    Row32 noiseA1[kRows32], noiseA2[kRows32], noiseA3[kRows32], noiseK[kRows32];
    Row32 secondA1[kRows32], secondA2[kRows32], secondA3[kRows32];
    Row32 filterA1[kRows32], filterA2[kRows32], filterA3[kRows32], filterK[kRows32];
};

// The envelopes the lanes work out for the voices of a group that are in their
// plain decay, sample-major (spare rows as in LaneSources).
struct LaneEnvelopes
{
    using Row64 = LaneSources::Row64;
    using Row32 = LaneSources::Row32;
    static constexpr int kRows64 = LaneSources::kRows64, kRows32 = LaneSources::kRows32;

    Row32 amp[kRows32], noise[kRows32], click[kRows32], sweep[kRows32], filter[kRows32];
    Row64 bend[kRows64];
};

// One voice's envelopes as the lanes leave them, a cache line apart from the
// next voice's (as the signal slots).
struct VoiceEnvelopeSlot
{
    SourceEnvelopes envelopes;
    int64_t spare[8];
};

// The working memory of the lane renderer, sized once (it is kept by the engine).
struct VoiceLaneScratch
{
    LaneSources sources {};
    LaneEnvelopes envelopes {};
    VoiceEnvelopeSlot voiceEnvelopes[kVoiceLanes] {};
    // One group's additions to the buses, sample-major (one column per lane).
    int64_t outLeft[kVoiceChunk][kVoiceLanes] {};
    int64_t outRight[kVoiceChunk][kVoiceLanes] {};
    // The buses during a chunk, while the groups add to them.
    int64_t busLeft[kVoiceChunk] {};
    int64_t busRight[kVoiceChunk] {};
};

// The fewest voices a lane group is worth on a vector path. A group's filters,
// shaping and output run in every lane, filled or not, so a smaller group
// costs more than its voices rendered one at a time: AVX2 gains only with its
// four lanes full, AVX-512 from three voices on (measured with tone, noise,
// metal and the heaviest sounds).
int fewestVoicesPerLaneGroup (SimdLevel level) noexcept;

// How many of voiceCount sounding voices, the first ones in index order, the
// lanes take on a vector path when a group must hold at least fewestPerGroup
// voices: the voices of a smaller last group are left out, to be rendered one
// at a time after the lanes (so that each voice still adds to the buses in
// index order).
int voicesForLanes (SimdLevel level, int voiceCount, int fewestPerGroup) noexcept;

// Adds count internal-rate samples of the given active voices (in index order)
// into the buses, as rendering each voice in turn would, bit for bit. level is
// a vector level the processor runs.
void renderVoicesInLanes (SimdLevel level, Voice* const* voices, int voiceCount, const VoiceParams& p,
                          const int32_t* pitchTable, int32_t* left, int32_t* right, int count,
                          VoiceLaneScratch& scratch) noexcept;
} // namespace kavorex
