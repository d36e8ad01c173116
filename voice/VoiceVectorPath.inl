// What each instruction set's source compiles inside its namespace and
// target, for vectors of kWidth lanes (the source defines kWidth first): the
// vocabulary with the shared per-sample kernels, the tone's blocks and the
// lane renderer, and the entry points VoiceVectorPaths.h declares.

namespace
{
#include "LaneVocabulary.inl"
#include "VoiceToneBlocks.inl"
#include "VoiceLaneRenderer.inl"
} // namespace

void renderLanes (Voice* const* voices, int voiceCount, const VoiceParams& p, const int32_t* pitchTable, int32_t* left,
                  int32_t* right, int count, VoiceLaneScratch& scratch) noexcept
{
    LaneRenderer<kWidth>::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
}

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
