// The vector paths for AVX-512: groups of eight voices in the lanes (with or
// without the 64-bit lane multiply) and blocks of eight samples of the tone.
// Every function here is compiled for that instruction set alone; the rest of
// the program never runs it on a processor without it (SimdLevel).

#include "VoiceVectorPaths.h"

#include "../dsp/CpuFeatures.h"

#ifdef KAVOREX_HAS_AVX2_VERSIONS

#include "Oscillator.h"
#include "VoiceNoise.h"
#include "VoiceShaping.h"
#include "VoiceSources.h"

#include <algorithm>
#include <cstring>
#include <immintrin.h>
#include <type_traits>

namespace kavorex
{
// The helpers take and return whole vectors; they are always inlined into
// functions of this instruction set, so no call ever passes one.
#pragma GCC diagnostic ignored "-Wpsabi"

KAVOREX_BEGIN_AVX512_FUNCTIONS
namespace avx512
{
constexpr int kWidth = 8;
constexpr bool kLaneMultiply = false;
#include "VoiceVectorPath.inl"

namespace
{
#include "VoiceToneBlocks.inl"
} // namespace

template <int kWave, bool kBendMoves, bool kLayers>
int renderToneBlocks (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                      SourceSignals& out, ToneState& state) noexcept
{
    return renderBlocks<kWave, kBendMoves, kLayers> (p, call, e, from, to, out, state);
}

#define KAVOREX_TONE_BLOCKS(wave)                                                                                      \
    template int renderToneBlocks<wave, false, false> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,    \
                                                       int, SourceSignals&, ToneState&) noexcept;                      \
    template int renderToneBlocks<wave, false, true> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,     \
                                                      int, SourceSignals&, ToneState&) noexcept;                       \
    template int renderToneBlocks<wave, true, false> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int,     \
                                                      int, SourceSignals&, ToneState&) noexcept;                       \
    template int renderToneBlocks<wave, true, true> (const VoiceParams&, VoiceCall&, const SourceEnvelopes&, int, int, \
                                                     SourceSignals&, ToneState&) noexcept;

KAVOREX_TONE_BLOCKS (kWaveSine)
KAVOREX_TONE_BLOCKS (kWaveTriangle)
KAVOREX_TONE_BLOCKS (kWaveSdsTri)
KAVOREX_TONE_BLOCKS (kWaveSaw)
KAVOREX_TONE_BLOCKS (kWavePulse)
KAVOREX_TONE_BLOCKS (kWaveStepped)
#undef KAVOREX_TONE_BLOCKS
} // namespace avx512

// The lanes again, with the 64-bit lane multiply (SimdLevel::Avx512Multiply;
// the tone's blocks take no product it would change, so both share avx512's).
namespace avx512multiply
{
constexpr int kWidth = 8;
constexpr bool kLaneMultiply = true;
#include "VoiceVectorPath.inl"
} // namespace avx512multiply
KAVOREX_END_TARGET_FUNCTIONS
} // namespace kavorex

#endif
