#pragma once

#include "DelayRing.h"

#include <cstddef>
#include <cstdint>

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

    void storeCounter (AllpassDiffuser (&stages)[kStages]) const noexcept
    {
        for (auto& stage : stages)
            stage.ring.counter = rings.counter;
    }
};
