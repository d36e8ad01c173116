// What each instruction set's source compiles inside its namespace and
// target, for vectors of kWidth lanes (the source defines kWidth first): the
// vocabulary with the shared per-sample kernels, the lane renderer, and its
// entry point VoiceVectorPaths.h declares. (The AVX-512 source adds the
// tone's blocks.)

namespace
{
#include "../dsp/CompileTimeCases.inl"
#include "LaneVocabulary.inl"
#include "VoiceShapeChunk.inl"
#include "VoiceOutputChunk.inl"
#include "VoiceLaneRenderer.inl"
} // namespace

void renderLanes (Voice* const* voices, int voiceCount, const VoiceParams& p, const int32_t* pitchTable, int32_t* left,
                  int32_t* right, int count, VoiceLaneScratch& scratch) noexcept
{
    LaneRenderer<kWidth>::renderLanes (voices, voiceCount, p, pitchTable, left, right, count, scratch);
}
