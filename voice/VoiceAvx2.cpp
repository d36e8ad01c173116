// The vector path for AVX2: groups of four voices in the lanes. The tone stays
// with the scalar code: in blocks of four samples it ran slower than the
// scalar tone on every measured row.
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

KAVOREX_BEGIN_AVX2_FUNCTIONS
namespace avx2
{
constexpr int kWidth = 4;
constexpr bool kLaneMultiply = false; // AVX2 has no 64-bit multiply
#include "VoiceVectorPath.inl"
} // namespace avx2
KAVOREX_END_TARGET_FUNCTIONS
} // namespace kavorex

#endif
