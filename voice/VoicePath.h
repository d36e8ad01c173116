#pragma once

// The instruction sets the voices can be rendered with. Every path gives the
// same bits; the scalar path runs everywhere and is the reference.
enum class VoicePath : int
{
    Scalar,
    Avx2,
    Avx512
};

bool voicePathAvailable (VoicePath path) noexcept;

// The widest path this processor runs.
VoicePath widestVoicePath() noexcept;

// The path in use: AVX-512 where the processor has it, else the scalar one,
// unless another was chosen (by useVoicePath, or at start by
// kVoicePathVariable). AVX2 stays a path the tests and benchmarks choose: it
// is faster than the scalar code where several voices sound, but not yet on a
// drum pattern of a few voices, and it has been measured only on a processor
// that runs AVX-512 anyway.
VoicePath voicePath() noexcept;

// "scalar", "avx2", "avx512"; and the path such a name gives (false for any other).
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
