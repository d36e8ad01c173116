#pragma once

#include "VoiceLanes.h"
#include "VoiceToneVector.h"

namespace kavorex
{
// The entry points of each instruction set's source (VoiceAvx2.cpp,
// VoiceAvx512.cpp), which the dispatchers in VoiceLanes.cpp and
// VoiceToneVector.cpp call on the chosen path. Each exists only where the
// compiler can build vector versions (KAVOREX_HAS_AVX2_VERSIONS).

#define KAVOREX_DECLARE_LANES(isa)                                                                                     \
    namespace isa                                                                                                      \
    {                                                                                                                  \
    void renderLanes (Voice* const* voices, int voiceCount, const VoiceParams& p, const int32_t* pitchTable,           \
                      int32_t* left, int32_t* right, int count, VoiceLaneScratch& scratch) noexcept;                   \
    }

KAVOREX_DECLARE_LANES (avx2)
KAVOREX_DECLARE_LANES (avx512)
KAVOREX_DECLARE_LANES (avx512multiply)
#undef KAVOREX_DECLARE_LANES

// The tone's blocks run on AVX-512 only.
namespace avx512
{
template <int kWave, bool kBendMoves, bool kLayers>
int renderToneBlocks (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                      SourceSignals& out, ToneState& state) noexcept;
}
} // namespace kavorex
