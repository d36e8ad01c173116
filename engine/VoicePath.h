#pragma once

// The instruction sets the voices can be rendered with. Every path gives the
// same bits: the vector paths compile the scalar path's own source for wider
// registers. The scalar path runs everywhere and is the reference.
enum class VoicePath : int { Scalar, Avx2, Avx512 };

bool voicePathAvailable (VoicePath path) noexcept;

// The widest path this processor runs.
VoicePath fastestVoicePath() noexcept;

// The path in use (the fastest unless one was chosen).
VoicePath voicePath() noexcept;

// Chooses the path for the whole process (tests and benchmarks compare them);
// a path the processor cannot run falls back to the scalar one.
void useVoicePath (VoicePath path) noexcept;
