#pragma once

#include "../dsp/FixedPoint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kavorex
{
// A power-of-two ring of Q24 samples with its own write counter. Position p is
// element p & mask, so reads never need a bounds check; the counter wraps freely
// in unsigned arithmetic.
struct DelayRing
{
    std::vector<int32_t> data;
    uint32_t mask = 0;
    uint32_t counter = 0;

    // Sizes the ring to the smallest power of two (at least 2) that holds count
    // samples, zeroed, counter at 0. Not for the audio thread.
    void allocate (int64_t count)
    {
        uint32_t size = 2;
        while (static_cast<int64_t> (size) < count && size < (1u << 30))
            size <<= 1;
        data.assign (size, 0);
        mask = size - 1;
        counter = 0;
    }

    void clear() noexcept { std::fill (data.begin(), data.end(), 0); }

    // Zeroes what can have been written since the ring was last all zero, given
    // that it has advanced at most `advanced` times since (and is written only
    // at positions it has advanced over): all of it once that covers the ring.
    void clearRecent (uint64_t advanced) noexcept
    {
        if (advanced >= data.size())
        {
            clear();
            return;
        }
        for (uint32_t p = counter - static_cast<uint32_t> (advanced); p != counter; ++p)
            data[p & mask] = 0;
    }

    // The sample written `delay` samples before the current position.
    int32_t read (uint32_t delay) const noexcept { return data[(counter - delay) & mask]; }

    void write (int32_t sample) noexcept { data[counter & mask] = sample; }
    void advance() noexcept { ++counter; }
};

// Schroeder allpass on a ring: smears transients without colouring the spectrum.
struct AllpassDiffuser
{
    DelayRing ring;
    uint32_t delay = 2;
    int32_t coefficient = 0; // Q15

    int32_t process (int32_t x) noexcept
    {
        const int64_t z = ring.read (delay);
        const int32_t v = clampSample (x + ((coefficient * z) >> 15));
        ring.write (v);
        ring.advance();
        return clampSample (z - ((coefficient * static_cast<int64_t> (v)) >> 15));
    }
};
} // namespace kavorex
