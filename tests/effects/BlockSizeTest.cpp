#include "EffectsTestSupport.h"
#include "../SimdLevels.h"

#include <gtest/gtest.h>

namespace kavorex
{
using namespace effects_test;

// The host decides the block size, so no stage may depend on it: the same input
// rendered in blocks of any length must give the same samples as one sample at
// a time. The reverb's cases include "Reverse" with its taps close to the end
// of the predelay memory, where the least room is left for work done ahead.
// Every SIMD level must give the portable version's samples too.
namespace
{
const int kBlocks[] = { 7, 64, 256, 4096 };

struct ReverbCase
{
    const char* name;
    int type;
    double rate;
    float predelay, size, decay, color;
    int length;
};

const ReverbCase kReverbCases[] = {
    { "hall", Reverb::Hall, 48000.0, 10.0f, 50.0f, 1.5f, 30.0f, 9000 },
    { "plate", Reverb::Plate, 48000.0, 0.0f, 80.0f, 3.0f, 0.0f, 9000 },
    { "room", Reverb::Room, 44100.0, 40.0f, 20.0f, 6.0f, 100.0f, 9000 },
    // The shortest lines, which the modulation brings to within a few samples
    // of their own write position.
    { "ambience-shortest-lines", Reverb::Ambience, 8000.0, 0.0f, 0.0f, 3.0f, 100.0f, 20000 },
    // Blocks of the shortest lines (16 samples) are longer than an input
    // diffuser's delay (14), which then runs them in two pieces.
    { "plate-short-diffusers", Reverb::Plate, 8000.0, 0.0f, 0.0f, 3.0f, 0.0f, 9000 },
    { "chamber", Reverb::Chamber, 96000.0, 5.0f, 60.0f, 2.0f, 10.0f, 9000 },
    { "gated", Reverb::Gated, 48000.0, 0.0f, 50.0f, 0.5f, 0.0f, 9000 },
    { "ambience", Reverb::Ambience, 22050.0, 250.0f, 100.0f, 10.0f, 50.0f, 9000 },
    { "reverse-short-predelay", Reverb::Reverse, 44100.0, 0.0f, 100.0f, 10.0f, 0.0f, 9000 },
    { "reverse-long-predelay", Reverb::Reverse, 44100.0, 250.0f, 100.0f, 10.0f, 40.0f, 9000 },
    { "reverse-short-window", Reverb::Reverse, 48000.0, 0.0f, 0.0f, 0.1f, 100.0f, 9000 },
    // Beyond the knob's range the farthest taps end next to the newest sample.
    { "reverse-taps-at-the-end", Reverb::Reverse, 44100.0, 300.0f, 140.0f, 10.0f, 0.0f, 9000 },
    // Long enough for the write position to wrap around the memory.
    { "reverse-wrapping", Reverb::Reverse, 8000.0, 30.0f, 70.0f, 2.0f, 20.0f, 40000 },
};

// Loud noise bursts, so the clamps and the colour's sample hold are exercised too.
Stereo bursts (int length)
{
    Stereo s = noise (static_cast<size_t> (length), 12.0 * kFullScale, 777);
    for (size_t i = 0; i < s.size(); ++i)
        if (i % 3000 >= 700)
            s.left[i] = s.right[i] = 0;
    return s;
}

Stereo renderReverb (const ReverbCase& c, int block)
{
    Reverb::Settings settings;
    settings.on = true;
    settings.type = c.type;
    settings.predelay = c.predelay;
    settings.size = c.size;
    settings.decay = c.decay;
    settings.color = c.color;
    settings.amount = 100.0f;
    Reverb reverb;
    reverb.prepare (c.rate);
    reverb.configure (settings);

    Stereo s = bursts (c.length);
    for (int start = 0; start < c.length; start += block)
        reverb.process (s.left.data() + start, s.right.data() + start, std::min (block, c.length - start));
    return s;
}

// Index of the first differing sample on either channel, or -1.
long firstDifference (const Stereo& a, const Stereo& b)
{
    for (size_t i = 0; i < a.size(); ++i)
        if (a.left[i] != b.left[i] || a.right[i] != b.right[i])
            return static_cast<long> (i);
    return -1;
}
} // namespace

TEST (BlockSize, ReverbOutputDoesNotDependOnTheBlockSize)
{
    for (const auto& c : kReverbCases)
    {
        Stereo reference;
        {
            const SimdLevelScope scalar (SimdLevel::Scalar);
            reference = renderReverb (c, 1);
        }
        EXPECT_GT (peakAbs (reference.left, 0, reference.size()), 0) << c.name;
        for (int block : kBlocks)
            forEachSimdLevel ([&] (SimdLevel level) {
                EXPECT_EQ (firstDifference (renderReverb (c, block), reference), -1)
                    << c.name << ", blocks of " << block << ", " << simdLevelName (level);
            });
    }
}

TEST (BlockSize, WholeChainOutputDoesNotDependOnTheBlockSize)
{
    Params p;
    p[kEqLcSlope] = 2.0f;
    p[kEqHcSlope] = 2.0f;
    for (int gain : { kEqLowGain, kEqB1Gain, kEqB2Gain, kEqB3Gain, kEqB4Gain, kEqHighGain })
        p[gain] = 6.0f;
    p[kCompOn] = 1.0f;
    p[kLimOn] = 1.0f;
    p[kRevOn] = 1.0f;
    p[kRevType] = static_cast<float> (Reverb::Reverse);
    p[kRevAmount] = 60.0f;

    const Stereo in = bursts (12000);
    Stereo reference = in;
    Rig (p, 44100.0).process (reference, 1);
    for (int block : kBlocks)
    {
        Stereo out = in;
        Rig (p, 44100.0).process (out, block);
        EXPECT_EQ (firstDifference (out, reference), -1) << "blocks of " << block;
    }
}
} // namespace kavorex
