#pragma once

#include "DelayRing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kavorex
{
// Rings that are sized alike and always advance together (the reverb's lines,
// its input diffusers, its output diffusers), viewed through locals for the
// length of one block. One counter and one mask then serve the whole group, and
// the compiler can keep them in registers: the samples written through the data
// pointers cannot alias a local. The counter goes back to every ring at the end.
template <std::size_t N>
struct RingGroup
{
    int32_t* data[N];
    uint32_t mask;
    uint32_t counter;

    // The mask and counter come from the first ring; the caller fills data.
    explicit RingGroup (const DelayRing& first) noexcept : data {}, mask (first.mask), counter (first.counter) {}

    int32_t read (int k, uint32_t delay) const noexcept { return data[k][(counter - delay) & mask]; }
    void write (int k, int32_t sample) noexcept { data[k][counter & mask] = sample; }
    void advance() noexcept { ++counter; }

    // n samples of ring k from position p on, and n samples into it from
    // position p on, in at most two stretches each (split where the ring wraps).
    void readRun (int k, uint32_t p, int32_t* to, int n) const noexcept
    {
        const uint32_t start = p & mask;
        const int head = static_cast<int> (std::min<uint32_t> (static_cast<uint32_t> (n), mask + 1 - start));
        std::copy (data[k] + start, data[k] + start + head, to);
        std::copy (data[k], data[k] + (n - head), to + head);
    }

    void writeRun (int k, uint32_t p, const int32_t* from, int n) noexcept
    {
        const uint32_t start = p & mask;
        const int head = static_cast<int> (std::min<uint32_t> (static_cast<uint32_t> (n), mask + 1 - start));
        std::copy (from, from + head, data[k] + start);
        std::copy (from + head, from + n, data[k]);
    }
};

// Four allpass diffusers in series on a ring group, with their delays and
// coefficients copied into locals. Same arithmetic as AllpassDiffuser::process.
struct DiffuserChain
{
    static constexpr int kStages = 4;

    RingGroup<kStages> rings;
    uint32_t delay[kStages];
    int64_t coefficient[kStages];

    explicit DiffuserChain (AllpassDiffuser (&stages)[kStages]) noexcept : rings (stages[0].ring)
    {
        for (int k = 0; k < kStages; ++k)
        {
            rings.data[k] = stages[k].ring.data.data();
            delay[k] = stages[k].delay;
            coefficient[k] = stages[k].coefficient;
        }
    }

    // Runs stages [first, last) on x.
    int32_t process (int first, int last, int32_t x) noexcept
    {
        for (int k = first; k < last; ++k)
        {
            const int64_t z = rings.read (k, delay[k]);
            const int32_t v = clampSample (x + ((coefficient[k] * z) >> 15));
            rings.write (k, v);
            x = clampSample (z - ((coefficient[k] * static_cast<int64_t> (v)) >> 15));
        }
        return x;
    }

    // Runs every stage over n samples in place and advances the rings by n:
    // the same values as process (0, kStages, x) sample by sample. A stage
    // reads its ring `delay` samples back, so a run of at most that many
    // samples reads only what earlier runs wrote; each run copies its reads
    // out, works on them as plain loops and copies its writes back. The
    // coefficients lie in 0..0.78 (Q15) and every value is a sample (within
    // 2^27), so the products split into 32-bit ones and the sums fit 32 bits.
    void processBlock (int32_t* x, int n) noexcept
    {
        constexpr int kMaxRun = 64;
        int32_t z[kMaxRun], v[kMaxRun];
        for (int k = 0; k < kStages; ++k)
        {
            const auto c = static_cast<int32_t> (coefficient[k]);
            for (int done = 0; done < n;)
            {
                const int run = std::clamp (static_cast<int> (std::min<uint32_t> (delay[k], kMaxRun)), 1, n - done);
                const uint32_t p = rings.counter + static_cast<uint32_t> (done);
                rings.readRun (k, p - delay[k], z, run);
                int32_t* const y = x + done;
                for (int j = 0; j < run; ++j)
                {
                    v[j] = std::clamp (y[j] + mulShift15In32 (c, z[j]), -kSampleLimit, kSampleLimit);
                    y[j] = std::clamp (z[j] - mulShift15In32 (c, v[j]), -kSampleLimit, kSampleLimit);
                }
                rings.writeRun (k, p, v, run);
                done += run;
            }
        }
        rings.counter += static_cast<uint32_t> (n);
    }

    void storeCounter (AllpassDiffuser (&stages)[kStages]) const noexcept
    {
        for (auto& stage : stages)
            stage.ring.counter = rings.counter;
    }
};
} // namespace kavorex
