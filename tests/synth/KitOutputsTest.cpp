// The kit's outputs: a pad on Out N plays there dry, exactly as the kit-off
// instrument plays its sound with every master effect off; a pad on an output
// the host has not enabled plays on Main; outputs no pad uses stay silent.

#include "EngineTestUtils.h"
#include "presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>

namespace kavorex
{
namespace
{
constexpr int kBlock = 256;

// Every output's samples of a render, block by block.
struct Outputs
{
    explicit Outputs (int samples)
    {
        for (auto& channel : channels)
            channel.assign (static_cast<size_t> (samples), std::numeric_limits<float>::quiet_NaN());
    }

    void render (SynthEngine& engine, std::array<bool, kNumOutputs> enabled)
    {
        const int total = static_cast<int> (channels[0].size());
        for (int done = 0; done < total; done += kBlock)
        {
            const int n = std::min (kBlock, total - done);
            SynthEngine::OutputPair aux[kNumOutputs - 1];
            for (int output = 1; output < kNumOutputs; ++output)
                if (enabled[static_cast<size_t> (output)])
                    aux[output - 1] = { channels[2 * output].data() + done, channels[2 * output + 1].data() + done };
            engine.render (channels[0].data() + done, channels[1].data() + done, n, aux);
        }
    }

    std::vector<float> output (int index) const
    {
        std::vector<float> both = channels[static_cast<size_t> (2 * index)];
        both.insert (both.end(), channels[static_cast<size_t> (2 * index + 1)].begin(),
                     channels[static_cast<size_t> (2 * index + 1)].end());
        return both;
    }

    std::array<std::vector<float>, 2 * kNumOutputs> channels;
};

void setEffectsOff (SynthEngine& engine)
{
    for (int index : { kEqOn, kCompOn, kRevOn, kLimOn })
        engine.setParameter (index, 0.0f);
}

// The kit-off instrument playing the sound on note 60, Main only.
std::vector<float> kitOffRender (const FactoryPresetRecord& sound, double rate, int velocity, bool effectsOff,
                                 int samples)
{
    SynthEngine engine;
    engine.prepare (rate, 512);
    for (const auto& o : sound.overrides)
        engine.setParameter (o.index, o.value);
    if (effectsOff)
        setEffectsOff (engine);
    engine.noteOn (60, velocity);
    Outputs out (samples);
    out.render (engine, {});
    return out.output (0);
}

// A kit whose pad 1 holds the sound's voice values and plays on the given output.
void placeSound (SynthEngine& kit, const FactoryPresetRecord& sound, int output)
{
    kit.setKitMode (true);
    for (const auto& o : sound.overrides)
        if (o.index < kNumPadSoundParams)
            kit.setPadParameter (0, o.index, o.value);
    PadSettings settings = kit.padSettings (0);
    settings.output = output;
    kit.setPadSettings (0, settings);
}
} // namespace

TEST (KitOutputs, APadAloneOnOut2RendersItsSoundDryAsTheKitOffInstrument)
{
    for (const char* name : { "PUNCH KICK", "CLAP SNARE", "CLOSED HAT", "EPROM CLAP" })
        for (double rate : { 44100.0, 48000.0, 96000.0 })
            for (int velocity : { 30, 127 })
            {
                const FactoryPresetRecord& sound = factory (name);
                const int samples = static_cast<int> (0.4 * rate);
                SynthEngine kit;
                kit.prepare (rate, 512);
                placeSound (kit, sound, 1);
                kit.noteOn (36, velocity);
                std::array<bool, kNumOutputs> enabled {};
                enabled[1] = true;
                Outputs out (samples);
                out.render (kit, enabled);

                SCOPED_TRACE (testing::Message() << name << " at " << rate << " Hz, velocity " << velocity);
                EXPECT_EQ (out.output (1), kitOffRender (sound, rate, velocity, true, samples));
                EXPECT_EQ (out.output (0), std::vector<float> (static_cast<size_t> (2 * samples), 0.0f));
            }
}

TEST (KitOutputs, APadOnAnOutputTheHostHasNotEnabledPlaysOnMain)
{
    const FactoryPresetRecord& sound = factory ("CLAP SNARE");
    const int samples = 24000;
    SynthEngine kit;
    kit.prepare (48000.0, 512);
    placeSound (kit, sound, 5);
    for (const auto& o : sound.overrides)
        if (o.index >= kNumPadSoundParams)
            kit.setParameter (o.index, o.value);
    kit.noteOn (36, 100);
    std::array<bool, kNumOutputs> enabled {};
    enabled[1] = enabled[2] = true; // Out 2 and Out 3 only
    Outputs out (samples);
    out.render (kit, enabled);

    EXPECT_EQ (out.output (0), kitOffRender (sound, 48000.0, 100, false, samples));
    for (int output : { 1, 2 })
        EXPECT_EQ (out.output (output), std::vector<float> (static_cast<size_t> (2 * samples), 0.0f)) << output;
}

TEST (KitOutputs, OutputsNoPadUsesStaySilentAndASilentKitSkipsItsBlocks)
{
    SynthEngine kit;
    kit.prepare (48000.0, 512);
    placeSound (kit, factory ("PUNCH KICK"), 3);
    setEffectsOff (kit); // the reverb's tail would keep Main from resting
    kit.noteOn (36, 100);
    std::array<bool, kNumOutputs> enabled;
    enabled.fill (true);
    Outputs out (48000 * 3);
    out.render (kit, enabled);

    for (int output = 0; output < kNumOutputs; ++output)
    {
        const auto samples = out.output (output);
        const bool silent = std::all_of (samples.begin(), samples.end(), [] (float v) { return v == 0.0f; });
        EXPECT_EQ (silent, output != 3) << output;
    }
    EXPECT_GT (kit.skippedSilentCalls(), 0u); // once the kick and its decimator have died away
}
} // namespace kavorex
