#include "VoiceToneVector.h"

#include "../dsp/CpuFeatures.h"
#include "Oscillator.h"
#include "VoiceNoise.h"

#ifdef KAVOREX_HAS_AVX2_VERSIONS
#include <immintrin.h>
#endif

#include <cstring>
#include <type_traits>

#ifdef KAVOREX_HAS_AVX2_VERSIONS

// The helpers take and return whole vectors; they are always inlined into the
// blocks of their instruction set, so no call ever passes one.
#pragma GCC diagnostic ignored "-Wpsabi"
KAVOREX_BEGIN_AVX2_FUNCTIONS

namespace avx2
{
namespace
{
#define KAVOREX_TONE_WIDTH 4
#include "LaneVocabulary.inl"
#include "VoiceToneBlocks.inl"
#undef KAVOREX_TONE_WIDTH
} // namespace
} // namespace avx2
KAVOREX_END_TARGET_FUNCTIONS

KAVOREX_BEGIN_AVX512_FUNCTIONS
namespace avx512
{
namespace
{
#define KAVOREX_TONE_WIDTH 8
#include "LaneVocabulary.inl"
#include "VoiceToneBlocks.inl"
#undef KAVOREX_TONE_WIDTH
} // namespace
} // namespace avx512
KAVOREX_END_TARGET_FUNCTIONS
#endif

template <int kWave, bool kBendMoves, bool kLayers>
int renderToneInVectors (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                         SourceSignals& out, ToneState& state) noexcept
{
#ifdef KAVOREX_HAS_AVX2_VERSIONS
    if (call.path == VoicePath::Avx512)
        return avx512::renderBlocks<kWave, kBendMoves, kLayers> (p, call, e, from, to, out, state);
    if (call.path == VoicePath::Avx2)
        return avx2::renderBlocks<kWave, kBendMoves, kLayers> (p, call, e, from, to, out, state);
#endif
    (void) p;
    (void) call;
    (void) e;
    (void) to;
    (void) out;
    (void) state;
    return from;
}

#define KAVOREX_TONE_VECTORS(wave)                                                                                     \
    template int renderToneInVectors<wave, false, false> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int, \
                                                          int, SourceSignals&, ToneState&) noexcept;                   \
    template int renderToneInVectors<wave, false, true> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,  \
                                                         int, SourceSignals&, ToneState&) noexcept;                    \
    template int renderToneInVectors<wave, true, false> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,  \
                                                         int, SourceSignals&, ToneState&) noexcept;                    \
    template int renderToneInVectors<wave, true, true> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,   \
                                                        int, SourceSignals&, ToneState&) noexcept;

KAVOREX_TONE_VECTORS (kWaveSine)
KAVOREX_TONE_VECTORS (kWaveTriangle)
KAVOREX_TONE_VECTORS (kWaveSdsTri)
KAVOREX_TONE_VECTORS (kWaveSaw)
KAVOREX_TONE_VECTORS (kWavePulse)
KAVOREX_TONE_VECTORS (kWaveStepped)
