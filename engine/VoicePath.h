#pragma once

// The instruction sets the voices can be rendered with. Every path gives the
// same bits: the vector paths compile the scalar path's own source for wider
// registers. The scalar path runs everywhere and is the reference.
enum class VoicePath : int { Scalar, Avx2, Avx512 };

bool voicePathAvailable (VoicePath path) noexcept;

// The widest path this processor runs.
VoicePath widestVoicePath() noexcept;

// The path in use: the scalar one unless another was chosen. (The lanes carry
// only the filters and the shaping stages so far; the sources and envelopes,
// most of a voice's cost, still run one voice at a time, and measured on a
// whole render the lanes save too little to be the default yet.)
VoicePath voicePath() noexcept;

// Chooses the path for the whole process (tests and benchmarks compare them);
// a path the processor cannot run falls back to the scalar one.
void useVoicePath (VoicePath path) noexcept;
