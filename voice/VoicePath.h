#pragma once

namespace kavorex
{
// The instruction sets the voices can be rendered with. Every path gives the
// same bits; the scalar path runs everywhere and is the reference.
enum class VoicePath : int
{
    Scalar,
    Avx2,
    Avx512,
    // AVX-512 whose lanes take a value times a factor with the 64-bit lane
    // multiply, one instruction where Avx512 takes two 32-bit products, a
    // shift and an add. AMD's processors run that multiply as quickly as the
    // 32-bit one (on a Zen 5, 5 to 12 % off the rows with many voices);
    // Intel's take three micro-operations with a long latency.
    Avx512Multiply
};

// Every path, in the enum's order (the processor may lack some).
constexpr VoicePath kAllVoicePaths[] = { VoicePath::Scalar, VoicePath::Avx2, VoicePath::Avx512,
                                         VoicePath::Avx512Multiply };

constexpr bool isAvx512Path (VoicePath path) noexcept
{
    return path == VoicePath::Avx512 || path == VoicePath::Avx512Multiply;
}

bool voicePathAvailable (VoicePath path) noexcept;

// The fastest of the widest paths this processor runs: the one it starts on
// unless told otherwise.
VoicePath widestVoicePath() noexcept;

// The path in use: the widest this processor runs (AVX-512, with the lanes'
// own 64-bit multiply on AMD's processors; else AVX2; else the scalar one),
// unless another was chosen (by useVoicePath, or at start by
// kVoicePathVariable). AVX2 was measured on a processor that runs AVX-512
// too, with that path forced.
VoicePath voicePath() noexcept;

// "scalar", "avx2", "avx512", "avx512-mul"; and the path such a name gives
// (false for any other).
const char* voicePathName (VoicePath path) noexcept;
bool voicePathFromName (const char* name, VoicePath& path) noexcept;

// The environment variable that chooses the path a process starts with (one
// of the names above), so that a test run or a benchmark can force each path;
// a path the processor cannot run is ignored.
constexpr const char* kVoicePathVariable = "KAVOREX_VOICE_PATH";

// The path a process starts with: the variable's, else the fastest.
VoicePath voicePathAtStart() noexcept;

// Chooses the path for the whole process (tests and benchmarks compare them);
// a path the processor cannot run falls back to the scalar one.
void useVoicePath (VoicePath path) noexcept;
} // namespace kavorex
