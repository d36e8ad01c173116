// The kit's outputs stay on the grid with Main: a host compensates all of a
// plug-in's outputs by its one reported latency, so the dry outputs carry
// Main's limiter delay too.

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace kavorex
{
namespace
{
int onset (const juce::AudioBuffer<float>& buffer, int firstChannel)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        if (std::abs (buffer.getSample (firstChannel, i)) > 1.0e-4f
            || std::abs (buffer.getSample (firstChannel + 1, i)) > 1.0e-4f)
            return i;
    return -1;
}
} // namespace

TEST (KitAlignment, APadOnItsOwnOutputStartsWithTheSamePadOnMain)
{
    for (const float limiter : { 1.0f, 0.0f })
    {
        KavorexProcessor processor;
        ASSERT_TRUE (processor.enableAllBuses());
        setPlainValue (processor, "limOn", limiter);
        processor.prepareToPlay (48000.0, 1024);
        processor.setKitMode (true);
        // Pad 2 holds pad 1's sound on pad 1's note, and plays on Out 2.
        for (int row = 0; row < kNumPadSoundParams; ++row)
            setPlainValue (processor, hostParamSpec (padSoundParam (1, row)).id,
                           processor.parameters().getRawParameterValue (kParamSpecs[row].id)->load());
        PadSettings second = processor.kit().pad (1);
        second.note = processor.kit().pad (0).note;
        second.output = 1;
        processor.kit().setPad (1, second);

        juce::AudioBuffer<float> buffer (processor.getTotalNumOutputChannels(), 1024);
        buffer.clear();
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, second.note, (juce::uint8) 110), 100);
        processor.processBlock (buffer, midi);

        const int main = onset (buffer, 0), out2 = onset (buffer, 2);
        SCOPED_TRACE (limiter > 0.5f ? "limiter on" : "limiter off");
        EXPECT_EQ (processor.getLatencySamples(), limiter > 0.5f ? 73 : 0);
        EXPECT_GE (main, 100 + processor.getLatencySamples());
        EXPECT_NEAR (out2, main, 1);
    }
}
} // namespace kavorex
