#include "VoiceLanes.h"

#include "../dsp/CpuFeatures.h"
#include "VoiceVectorPaths.h"

namespace kavorex
{
// The lane code works on vectors of 64-bit lanes, four for AVX2 and eight for
// AVX-512, each compiled in its instruction set's own source (VoiceAvx2.cpp,
// VoiceAvx512.cpp); this chooses between them.

int fewestVoicesPerLaneGroup (SimdLevel level) noexcept
{
    return isAvx512Level (level) ? 3 : 4;
}

int voicesForLanes (SimdLevel level, int voiceCount, int fewestPerGroup) noexcept
{
    // A group of AVX2 takes four voices, one of AVX-512 eight (or a last one
    // of four or fewer, in half-width vectors).
    const int groupWidth = isAvx512Level (level) ? 8 : 4;
    if (groupWidth < fewestPerGroup)
        return 0;
    const int lastGroup = voiceCount % groupWidth;
    return lastGroup < fewestPerGroup ? voiceCount - lastGroup : voiceCount;
}

void renderVoicesInLanes (SimdLevel level, Voice* const* voices, int voiceCount, const VoiceParams& p,
                          const int32_t* pitchTable, int32_t* left, int32_t* right, int count,
                          VoiceLaneScratch& scratch) noexcept
{
#ifdef KAVOREX_HAS_AVX2_VERSIONS
    if (level == SimdLevel::Avx512Multiply)
        return avx512multiply::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
    if (level == SimdLevel::Avx512)
        return avx512::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
    if (level == SimdLevel::Avx2)
        return avx2::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
#endif
    // No vector path here: the voices one at a time.
    (void) level;
    (void) scratch;
    for (int v = 0; v < voiceCount; ++v)
        voices[v]->render (p, pitchTable, left, right, count);
}
} // namespace kavorex
