// Hosts call the program and state functions on threads of their own while the
// audio thread renders. One thread here loads presets, sets parameters, saves
// and restores the state, while another renders: nothing may crash, every
// parameter value the engine reads must be one that was really written (never a
// torn mixture), and the output must stay finite.

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace kavorex
{
namespace
{
// Records every plain value the value-tree state announces for each parameter.
// Listeners are called on the thread that makes the change, which here is only
// the control thread, so the sets need no lock while it runs.
class WrittenValues : public juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit WrittenValues (KavorexProcessor& p) : processor (p)
    {
        for (int i = 0; i < kNumParams; ++i)
        {
            values[i].insert (bitsOf (processor.parameters().getRawParameterValue (kParamSpecs[i].id)->load()));
            processor.parameters().addParameterListener (kParamSpecs[i].id, this);
        }
    }

    ~WrittenValues() override
    {
        for (const auto& spec : kParamSpecs)
            processor.parameters().removeParameterListener (spec.id, this);
    }

    void parameterChanged (const juce::String& id, float newValue) override
    {
        const int index = findParamIndex (id.toRawUTF8());
        if (index >= 0)
            values[index].insert (bitsOf (newValue));
    }

    bool wasWritten (int index, float value) const { return values[index].count (bitsOf (value)) > 0; }

    static uint32_t bitsOf (float value)
    {
        uint32_t bits;
        std::memcpy (&bits, &value, sizeof bits);
        return bits;
    }

private:
    KavorexProcessor& processor;
    std::set<uint32_t> values[kNumParams];
};

// One step of the control thread: what a host's program and state calls and an
// editor's preset operations do.
void controlStep (KavorexProcessor& processor, juce::Random& random, juce::MemoryBlock& saved)
{
    switch (random.nextInt (6))
    {
        case 0: processor.setCurrentProgram (random.nextInt (processor.getNumPrograms())); break;
        case 1: processor.presets().stepPreset (random.nextInt (7) - 3); break;
        case 2:
            for (auto* param : processor.getParameters())
                param->setValueNotifyingHost (random.nextFloat());
            break;
        case 3: processor.getStateInformation (saved); break;
        case 4:
            if (saved.getSize() > 0)
                processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
            break;
        default:
            processor.setEngineMode (random.nextInt (3));
            processor.setPolyphony (1 + random.nextInt (16));
            processor.setBendRange (1 + random.nextInt (24));
            break;
    }
}
} // namespace

TEST (Concurrency, ControlThreadAgainstTheAudioThread)
{
    const uint32_t seed = 4242;
    std::printf ("seed %u\n", seed);

    KavorexProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    WrittenValues written (processor);

    std::atomic<bool> stop { false };
    std::atomic<int> controlSteps { 0 };
    std::thread control ([&] {
        juce::Random random (seed);
        juce::MemoryBlock saved;
        while (! stop.load())
        {
            controlStep (processor, random, saved);
            controlSteps.fetch_add (1);
        }
    });

    // The audio side keeps what the engine read; it is checked once the control
    // thread has finished, so the check itself races with nothing.
    std::vector<std::array<float, kNumParams>> seen;
    juce::Random random (seed + 1);
    int nonFinite = 0;
    int blocks = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (2);
    while (std::chrono::steady_clock::now() < end || controlSteps.load() < 50)
    {
        juce::MidiBuffer midi;
        if (random.nextInt (4) == 0)
            midi.addEvent (
                juce::MidiMessage::noteOn (1 + random.nextInt (16), 30 + random.nextInt (60), (juce::uint8) 110),
                random.nextInt (256));
        const auto buffer = renderBlock (processor, 2, 256, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 256; ++i)
                nonFinite += std::isfinite (buffer.getSample (ch, i)) ? 0 : 1;
        if (blocks++ % 4 == 0)
        {
            seen.emplace_back();
            const auto& values = processor.engine().parameterValues();
            std::copy (std::begin (values), std::end (values), seen.back().begin());
        }
    }
    stop.store (true);
    control.join();
    std::printf ("%d blocks rendered against %d control steps\n", blocks, controlSteps.load());

    EXPECT_EQ (nonFinite, 0);
    for (size_t b = 0; b < seen.size(); ++b)
        for (int i = 0; i < kNumParams; ++i)
            ASSERT_TRUE (written.wasWritten (i, seen[b][static_cast<size_t> (i)]))
                << kParamSpecs[i].id << " read as " << seen[b][static_cast<size_t> (i)] << " in snapshot " << b;
}
} // namespace kavorex
