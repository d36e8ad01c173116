// The end of a reverb tail: once the input is silent and the tail has sunk to
// the integer floor where its feedback would only circle, the reverb clears
// itself as all-sound-off does. Nothing before that changes, and nothing
// audible is cut.

#include "effects/Reverb.h"
#include "dsp/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace kavorex
{
namespace
{
constexpr double kRate = 48000.0;

struct TailCase
{
    const char* name;
    int type;
    float decay;       // s
    float color;       // %
    double inputDb;    // level of the noise burst
    double endsWithin; // seconds after the burst
};

struct Render
{
    std::vector<int32_t> left, right;
    uint64_t tailsEnded = 0;
};

// A 20 ms burst of noise, then silence, through the reverb alone (wet only, at
// full amount), in host blocks of the given size; and again at againAt
// seconds, if given.
Render render (const TailCase& c, bool tailEnding, double seconds, int block = 480, double againAt = 0.0)
{
    Reverb reverb;
    reverb.prepare (kRate);
    Reverb::Settings settings;
    settings.on = true;
    settings.type = c.type;
    settings.decay = c.decay;
    settings.color = c.color;
    settings.amount = 100.0f;
    settings.dry = 0.0f;
    reverb.configure (settings);
    reverb.setTailEnding (tailEnding);

    const auto total = static_cast<size_t> (seconds * kRate);
    Render out;
    out.left.assign (total, 0);
    out.right.assign (total, 0);
    const double amplitude = std::pow (10.0, c.inputDb / 20.0) * 16777216.0;
    uint32_t x = 7;
    const auto burst = [&] (double at) {
        const auto first = static_cast<size_t> (at * kRate);
        for (size_t i = first; i < std::min (total, first + static_cast<size_t> (0.02 * kRate)); ++i)
        {
            x = xorshift (x);
            out.left[i] = out.right[i] =
                static_cast<int32_t> (amplitude * (static_cast<double> (x) / 2147483648.0 - 1.0));
        }
    };
    burst (0.0);
    if (againAt > 0.0)
        burst (againAt);
    for (size_t start = 0; start < total; start += static_cast<size_t> (block))
    {
        const int n = static_cast<int> (std::min<size_t> (static_cast<size_t> (block), total - start));
        reverb.process (out.left.data() + start, out.right.data() + start, n);
    }
    out.tailsEnded = reverb.tailsEnded();
    return out;
}

size_t firstDifference (const Render& a, const Render& b)
{
    for (size_t i = 0; i < a.left.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return i;
    return a.left.size();
}

const TailCase kCases[] = {
    { "Hall", Reverb::Hall, 1.5f, 0.0f, -6.0, 6.0 },
    { "Hall, colour", Reverb::Hall, 1.5f, 30.0f, -6.0, 6.0 },
    { "Hall, 10 s", Reverb::Hall, 10.0f, 30.0f, -6.0, 24.0 },
    { "Hall, 10 s, quiet", Reverb::Hall, 10.0f, 0.0f, -40.0, 20.0 },
    { "Plate", Reverb::Plate, 1.5f, 30.0f, -6.0, 6.0 },
    { "Plate, 10 s", Reverb::Plate, 10.0f, 0.0f, -6.0, 24.0 },
    { "Room", Reverb::Room, 1.5f, 30.0f, -6.0, 6.0 },
    { "Chamber", Reverb::Chamber, 1.5f, 30.0f, -6.0, 6.0 },
    { "Gated", Reverb::Gated, 1.5f, 30.0f, -6.0, 9.0 },
    { "Reverse", Reverb::Reverse, 1.5f, 30.0f, -6.0, 6.0 },
    { "Reverse, 10 s", Reverb::Reverse, 10.0f, 100.0f, -6.0, 6.0 },
    { "Ambience", Reverb::Ambience, 1.5f, 30.0f, -6.0, 6.0 },
};
} // namespace

// Up to the end of the tail every sample is what a reverb that never ends its
// tails gives; from there on the output is exact silence where the other
// circles on far below hearing.
TEST (ReverbTail, EndsOnlyWhereTheFeedbackCirclesFarBelowHearing)
{
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.name);
        const double seconds = c.endsWithin + 2.0;
        const auto ended = render (c, true, seconds);
        const auto circling = render (c, false, seconds);
        EXPECT_EQ (ended.tailsEnded, 1u);
        EXPECT_EQ (circling.tailsEnded, 0u);

        const size_t end = firstDifference (ended, circling);
        ASSERT_LT (end, ended.left.size()) << "the tail never ended";
        EXPECT_LT (end / kRate, c.endsWithin);
        int32_t leftBehind = 0;
        for (size_t i = end; i < ended.left.size(); ++i)
        {
            ASSERT_EQ (ended.left[i] | ended.right[i], 0) << "at " << i;
            leftBehind = std::max ({ leftBehind, std::abs (circling.left[i]), std::abs (circling.right[i]) });
        }
        // At the full wet amount: -84 dBFS at the very most, at the default 20 % amount 14 dB lower.
        EXPECT_LE (leftBehind, 1024);
        std::printf ("%-18s ends %.2f s after the burst; the circling tail stays within %d steps (%.0f dBFS)\n", c.name,
                     end / kRate, leftBehind, 20.0 * std::log10 (std::max (1, leftBehind) / 16777216.0));
    }
}

// The end falls on the same sample whatever the host's blocks, and a second
// burst after it (with the modulated lines going on from where the end left
// them) sounds the same too.
TEST (ReverbTail, EndsOnTheSameSampleInAnyBlockSize)
{
    const TailCase room { "Room", Reverb::Room, 0.5f, 30.0f, -6.0, 3.0 };
    const TailCase reverse { "Reverse", Reverb::Reverse, 0.3f, 30.0f, -6.0, 3.0 };
    for (const auto& c : { room, reverse })
    {
        const auto reference = render (c, true, 4.0, 480, 3.0);
        ASSERT_GE (reference.tailsEnded, 1u) << c.name;
        for (int block : { 1, 7, 64, 4096 })
        {
            const auto other = render (c, true, 4.0, block, 3.0);
            EXPECT_EQ (firstDifference (reference, other), reference.left.size()) << c.name << ", blocks of " << block;
        }
    }
}
} // namespace kavorex
