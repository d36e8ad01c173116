#include "VoiceToneVector.h"

#include "../dsp/CpuFeatures.h"
#include "Oscillator.h"
#include "VoiceVectorPaths.h"

namespace kavorex
{
// The tone's blocks are compiled in the AVX-512 source (VoiceAvx512.cpp).

template <int kWave, bool kBendMoves, bool kLayers>
int renderToneInVectors (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                         SourceSignals& out, ToneState& state) noexcept
{
#ifdef KAVOREX_HAS_AVX2_VERSIONS
    if (isAvx512Level (call.level))
        return avx512::renderToneBlocks<kWave, kBendMoves, kLayers> (p, call, e, from, to, out, state);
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
} // namespace kavorex
