#pragma once

namespace kavorex
{

// The instruction sets the DSP can run with, chosen once per process for the
// voices, the equalizer, the reverb, the decimator and the tap sums. Every
// level gives the same bits; the scalar level runs everywhere and is the
// reference. The effects and the decimator have one vector version, for AVX2,
// which they run on every level above the scalar one.
enum class SimdLevel : int
{
    Scalar,
    Avx2,
    Avx512,
    // AVX-512 whose voice lanes take a value times a factor with the 64-bit
    // lane multiply, one instruction where Avx512 takes two 32-bit products,
    // a shift and an add. AMD's processors run that multiply as quickly as the
    // 32-bit one; Intel's take three micro-operations with a long latency.
    Avx512Multiply
};

// Every level, in the enum's order (the processor may lack some).
constexpr SimdLevel kAllSimdLevels[] = { SimdLevel::Scalar, SimdLevel::Avx2, SimdLevel::Avx512,
                                         SimdLevel::Avx512Multiply };

constexpr bool isAvx512Level (SimdLevel level) noexcept
{
    return level == SimdLevel::Avx512 || level == SimdLevel::Avx512Multiply;
}

// Whether a stage whose only vector version is for AVX2 runs it at this level.
constexpr bool runsAvx2Versions (SimdLevel level) noexcept
{
    return level != SimdLevel::Scalar;
}

bool simdLevelAvailable (SimdLevel level) noexcept;

// The fastest of the widest levels this processor runs: the one it starts on
// unless told otherwise.
SimdLevel widestSimdLevel() noexcept;

// The level in use: the widest this processor runs (AVX-512, with the lanes'
// own 64-bit multiply on AMD's processors; else AVX2; else the scalar one),
// unless another was chosen (by useSimdLevel, or at start by
// kSimdLevelVariable). Reads a plain word: no lock, no system call.
SimdLevel simdLevel() noexcept;

// "scalar", "avx2", "avx512", "avx512-mul"; and the level such a name gives
// (false for any other).
const char* simdLevelName (SimdLevel level) noexcept;
bool simdLevelFromName (const char* name, SimdLevel& level) noexcept;

// The environment variable that chooses the level a process starts with (one
// of the names above), so that a test run or a benchmark can force each
// level; a level the processor cannot run is ignored. The older name, from
// when only the voices had levels, means the same where the first is unset.
constexpr const char* kSimdLevelVariable = "KAVOREX_SIMD";
constexpr const char* kOlderSimdLevelVariable = "KAVOREX_VOICE_PATH";

// The level a process starts with: the variable's, else the fastest.
SimdLevel simdLevelAtStart() noexcept;

// Chooses the level for the whole process (tests and benchmarks compare
// them); a level the processor cannot run falls back to the scalar one.
void useSimdLevel (SimdLevel level) noexcept;
} // namespace kavorex
