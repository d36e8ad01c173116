#include "VoiceLanes.h"

#include "../dsp/CpuFeatures.h"
#include "VoiceShaping.h"
#include "VoiceSources.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>

// The lane code works on vectors of 64-bit lanes, four for AVX2 and eight for
// AVX-512 (the compiler's vector types: the operators act lane by lane with the
// scalar code's arithmetic, and each instruction set gets its own instructions
// for them). Every per-voice
// decision is a select. Lanes whose voice has ended (or that hold no voice)
// compute on silent inputs and keep their memories unchanged.

// The helpers take and return whole vectors; they are always inlined into the
// functions compiled for each instruction set, so no call ever passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

#ifdef KAVOREX_HAS_AVX2_VERSIONS
KAVOREX_BEGIN_AVX2_FUNCTIONS
namespace avx2
{
namespace
{
#define KAVOREX_LANE_WIDTH 4
#include "LaneVocabulary.inl"
#include "VoiceLaneRenderer.inl"
#undef KAVOREX_LANE_WIDTH
} // namespace
} // namespace avx2
KAVOREX_END_TARGET_FUNCTIONS

KAVOREX_BEGIN_AVX512_FUNCTIONS
namespace avx512
{
namespace
{
#define KAVOREX_LANE_WIDTH 8
#include "LaneVocabulary.inl"
#include "VoiceLaneRenderer.inl"
#undef KAVOREX_LANE_WIDTH
} // namespace
} // namespace avx512
KAVOREX_END_TARGET_FUNCTIONS
#endif

void renderVoicesInLanes (VoicePath path, Voice* const* voices, int voiceCount, const VoiceParams& p,
                          const int32_t* pitchTable, int32_t* left, int32_t* right, int count,
                          VoiceLaneScratch& scratch) noexcept
{
#ifdef KAVOREX_HAS_AVX2_VERSIONS
    if (path == VoicePath::Avx512)
        return avx512::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
    if (path == VoicePath::Avx2)
        return avx2::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
#endif
    // No vector path here: the voices one at a time.
    (void) path;
    (void) scratch;
    for (int v = 0; v < voiceCount; ++v)
        voices[v]->render (p, pitchTable, left, right, count);
}
