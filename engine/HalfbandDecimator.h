#pragma once

#include <cstdint>

// 63-tap halfband low-pass that brings the oversampled voice bus back to the
// host rate: two input samples in, one out.
class HalfbandDecimator
{
public:
    static constexpr int kTaps = 63;
    static const int32_t kCoefficients[kTaps]; // Q24

    void reset() noexcept;

    // Reads 2 * outCount samples from in and writes outCount samples to out.
    void process (const int32_t* in, int32_t* out, int outCount) noexcept;

private:
    // Each sample is written twice, kTaps apart, so the latest 63 always lie contiguously.
    int32_t history[2 * kTaps] = {};
    int writeIndex = 0;

    void push (int32_t sample) noexcept;
};
