#include "synth/SynthEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kavorex
{
// An engine with nothing sounding and every memory at zero skips its blocks.
// These renders, with long silences between notes, must come out bit for bit as
// with the skip switched off, for every reverb type and both oversampling cases.

namespace
{
struct SilenceCase
{
    int reverbType;
    float color;     // the reverb colour's sample-and-hold and bit dropping
    float eqPos;     // equalizer before or after the reverb
    double hostRate; // oversampled or not
};

const SilenceCase kCases[] = {
    { 0, 0.0f, 0.0f, 48000.0 },  { 1, 40.0f, 1.0f, 44100.0 }, { 2, 0.0f, 0.0f, 96000.0 },
    { 3, 70.0f, 0.0f, 48000.0 }, { 4, 0.0f, 1.0f, 48000.0 },  { 4, 55.0f, 0.0f, 96000.0 },
    { 5, 0.0f, 0.0f, 48000.0 },  { 5, 80.0f, 1.0f, 44100.0 }, { 6, 30.0f, 0.0f, 48000.0 },
};

void configure (SynthEngine& engine, const SilenceCase& c, bool skip)
{
    engine.prepare (c.hostRate, 512);
    engine.setSilenceSkip (skip);
    engine.setParameter (kRevOn, 1.0f);
    engine.setParameter (kRevType, static_cast<float> (c.reverbType));
    engine.setParameter (kRevColor, c.color);
    engine.setParameter (kRevAmount, 60.0f);
    engine.setParameter (kLimOn, 1.0f);
    engine.setParameter (kLimDrive, 12.0f); // the hits drive the limiter into reduction
    engine.setParameter (kCompOn, 1.0f);
    engine.setParameter (kEqOn, 1.0f);
    engine.setParameter (kEqB2Gain, 6.0f);
    engine.setParameter (kEqPos, c.eqPos);
}

// Silence, a hit, silence, all-sound-off (which clears the reverb), long silence, a hit.
std::vector<float> render (const SilenceCase& c, bool skip, uint64_t& skipped)
{
    SynthEngine engine;
    configure (engine, c, skip);
    std::vector<float> out;
    std::vector<float> l (512), r (512);
    const int second = static_cast<int> (c.hostRate);
    const auto run = [&] (int samples) {
        for (int done = 0; done < samples;)
        {
            const int n = std::min (samples - done, 300 + (done / 7) % 200); // uneven calls
            engine.render (l.data(), r.data(), n);
            out.insert (out.end(), l.begin(), l.begin() + n);
            out.insert (out.end(), r.begin(), r.begin() + n);
            done += n;
        }
    };
    run (second / 2);
    engine.noteOn (48, 120);
    run (second / 4);
    engine.noteOff (48);
    run (second);
    engine.allSoundOff();
    run (second / 2); // the voice, the equalizer and the limiter may still ring
    run (3 * second);
    engine.noteOn (60, 90);
    run (second / 2);
    skipped = engine.skippedSilentCalls();
    return out;
}
} // namespace

TEST (SilenceSkip, SkippedSilenceRendersBitForBitAsWithoutTheSkip)
{
    for (const SilenceCase& c : kCases)
    {
        SCOPED_TRACE (testing::Message() << "reverb type " << c.reverbType << ", colour " << c.color << ", rate "
                                         << c.hostRate);
        uint64_t skippedWith = 0, skippedWithout = 0;
        const std::vector<float> with = render (c, true, skippedWith);
        const std::vector<float> without = render (c, false, skippedWithout);
        ASSERT_EQ (with.size(), without.size());
        EXPECT_EQ (0, std::memcmp (with.data(), without.data(), with.size() * sizeof (float)));
        EXPECT_GT (skippedWith, 0u); // the opening silence at least is skipped
        EXPECT_EQ (skippedWithout, 0u);
    }
}
} // namespace kavorex
