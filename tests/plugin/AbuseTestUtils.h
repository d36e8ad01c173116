#pragma once

#include "ProcessorTestUtils.h"

#include <cmath>
#include <limits>

namespace kavorex
{
// Helpers for the abuse tests: what a careless or broken host may send.

// A normalised value as a host might send it: mostly in range, sometimes far
// outside, infinite or not a number.
inline float wildNormalised (juce::Random& random)
{
    switch (random.nextInt (12))
    {
        case 0: return std::numeric_limits<float>::quiet_NaN();
        case 1: return std::numeric_limits<float>::infinity();
        case 2: return -std::numeric_limits<float>::infinity();
        case 3: return random.nextFloat() * 4.0f - 1.5f;
        case 4: return random.nextBool() ? 1.0e30f : -1.0e30f;
        case 5: return random.nextBool() ? 0.0f : 1.0f;
        default: return random.nextFloat();
    }
}

// Sets every parameter through the host interface, half of the time with the
// notification a host sends and half of the time without.
inline void automateEverything (KavorexProcessor& processor, juce::Random& random)
{
    for (auto* param : processor.getParameters())
    {
        const float value = wildNormalised (random);
        if (random.nextBool())
            param->setValueNotifyingHost (value);
        else
            param->setValue (value);
    }
}

// Index of the first sample that is not finite, or -1.
inline int firstNonFinite (const juce::AudioBuffer<float>& buffer, int& channelOut)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
            {
                channelOut = ch;
                return i;
            }
    return -1;
}

inline juce::MidiMessage randomChannelMessage (juce::Random& random)
{
    const int channel = 1 + random.nextInt (16);
    switch (random.nextInt (7))
    {
        case 0:
        case 1: return juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) random.nextInt (128));
        case 2: return juce::MidiMessage::noteOff (channel, random.nextInt (128), (juce::uint8) random.nextInt (128));
        case 3: return juce::MidiMessage::pitchWheel (channel, random.nextInt (16384));
        case 4: return juce::MidiMessage::controllerEvent (channel, 1, random.nextInt (128));
        case 5: return juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128));
        default: return juce::MidiMessage::allSoundOff (channel);
    }
}
} // namespace kavorex
