#pragma once

#include <cstdint>

namespace kavorex
{
// Constant lookup tables shared by every engine, built once per process under a
// one-time guard before anything renders, read-only afterwards.

constexpr int kSineTableSize = 4096;
constexpr int kExp2TableSize = 4096;
constexpr int kLog2TableSize = 1024;
constexpr int kEpromTableSize = 8192;

struct SharedTables
{
    int32_t sine[kSineTableSize + 1];  // sin(2 pi k / 4096) in Q24
    uint32_t exp2[kExp2TableSize + 1]; // 2^(k / 4096) in Q30
    int32_t log2[kLog2TableSize + 1];  // log2(1 + i / 1024) in Q16
    int8_t eprom[kEpromTableSize];     // pseudo-recorded noise
};

// Builds the tables on first call (thread-safe), then returns them.
const SharedTables& sharedTables();

// Q16 base-2 level to a Q24 linear gain.
uint32_t gainFromLog2 (int32_t level) noexcept;

// The same with the exp2 table passed in, for per-sample callers that look the
// table up once per block.
inline uint32_t gainFromLog2 (const uint32_t* exp2, int32_t level) noexcept
{
    if (level < -24 * 65536)
        return 0;
    const int32_t n = level >> 16;
    uint32_t index, fraction, shift;
    if (n > 6)
    {
        index = 4095;
        fraction = 15;
        shift = 0;
    }
    else
    {
        index = static_cast<uint32_t> (level >> 4) & 4095u;
        fraction = static_cast<uint32_t> (level) & 15u;
        shift = static_cast<uint32_t> (6 - n);
    }
    const uint32_t base = exp2[index];
    const uint32_t slope = exp2[index + 1] - exp2[index];
    return (base + ((slope * fraction) >> 4)) >> shift;
}
} // namespace kavorex
