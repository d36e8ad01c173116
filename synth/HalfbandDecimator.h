#pragma once

#include <cstdint>

namespace kavorex
{
// 63-tap halfband low-pass that brings the oversampled voice bus back to the
// host rate: two input samples in, one out.
//
// Only the centre and the even taps are non-zero, and the even taps always meet
// the odd input samples, so the filter splits into a 32-tap symmetric filter on
// the odd samples plus the centre tap on the even ones. Both run over chunks of
// outputs at a time, in double precision: every product and partial sum is an
// integer below 2^53 (see the .cpp), so the doubles hold them exactly and the
// result is bit for bit that of 64-bit integer arithmetic, while the compiler can
// run several outputs per instruction.
class HalfbandDecimator
{
public:
    static constexpr int kTaps = 63;
    static constexpr int32_t kCoefficients[kTaps] = {
        -252,    0, 1320,     0, -3813,   0, 8718,    0, -17377,  0, 31529,   0, -53373,   0, 85672,   0,
        -132000, 0, 197289,   0, -289125, 0, 420940,  0, -620876, 0, 962112,  0, -1714659, 0, 5318204, 8388608,
        5318204, 0, -1714659, 0, 962112,  0, -620876, 0, 420940,  0, -289125, 0, 197289,   0, -132000, 0,
        85672,   0, -53373,   0, 31529,   0, -17377,  0, 8718,    0, -3813,   0, 1320,     0, -252
    }; // Q24

    void reset() noexcept;

    // Reads 2 * outCount samples from in and writes outCount samples to out.
    // Inputs are bus samples; anything beyond the bus limit +-(2^27 - 1) is held to it.
    void process (const int32_t* in, int32_t* out, int outCount) noexcept;

    // Both channels of a pair: where the two inputs and histories are the same
    // (a centred mix), the left's filter serves the right as well.
    static void processPair (HalfbandDecimator& left, HalfbandDecimator& right, const int32_t* inLeft,
                             const int32_t* inRight, int32_t* outLeft, int32_t* outRight, int outCount) noexcept;

    // Whether the history is all zero: a silent input then gives exact silence
    // and leaves the history as it is, so the work can be skipped.
    bool isSilent() const noexcept;

private:
    static constexpr int kChunk = 64;
    static constexpr int kOddHistory = 31;  // the paired taps reach 31 odd samples back
    static constexpr int kEvenHistory = 15; // the centre tap lies 15 even samples back

    // The recent odd and even input samples, oldest first, followed by the chunk.
    double odd[kOddHistory + kChunk] = {};
    double even[kEvenHistory + kChunk] = {};

    // The chunk loop has a version for AVX2 (four outputs per instruction
    // instead of two), run above the scalar SIMD level (simdLevel). Both give
    // the same bits; tests compare them.
    template <int kLanes>
    void processChunk (const int32_t* in, int32_t* out, int outCount) noexcept;
    void processChunkAvx2 (const int32_t* in, int32_t* out, int outCount) noexcept;
};
} // namespace kavorex
