#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

namespace kavorex
{
// System exclusive data that a host passes along with the notes means nothing to
// the instrument: the block sounds exactly as it would without it.
TEST (Processor, SystemExclusiveMessagesAreIgnored)
{
    const juce::uint8 payload[] = { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70 };
    const juce::uint8 shortPayload[] = { 0x7d, 0x01 };
    juce::MidiBuffer plain, withSysEx;
    for (auto* midi : { &plain, &withSysEx })
    {
        midi->addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 120), 10);
        midi->addEvent (juce::MidiMessage::noteOn (2, 42, (juce::uint8) 90), 300);
    }
    withSysEx.addEvent (juce::MidiMessage::createSysExMessage (payload, sizeof (payload)), 0);
    withSysEx.addEvent (juce::MidiMessage::createSysExMessage (shortPayload, sizeof (shortPayload)), 200);
    withSysEx.addEvent (juce::MidiMessage::createSysExMessage (payload, sizeof (payload)), 511);

    KavorexProcessor a, b;
    a.prepareToPlay (48000.0, 512);
    b.prepareToPlay (48000.0, 512);
    const auto expected = renderBlock (a, 2, 512, plain);
    const auto actual = renderBlock (b, 2, 512, withSysEx);
    EXPECT_GT (expected.getMagnitude (0, 512), 0.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            ASSERT_EQ (actual.getSample (ch, i), expected.getSample (ch, i)) << ch << " " << i;
    EXPECT_EQ (b.monitor().triggerCount.load(), 2);
}
} // namespace kavorex
