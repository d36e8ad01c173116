#pragma once

#include "DefaultSound.h"

#include "controls/VizBase.h"
#include "editor/LiveSourceOf.h"

namespace kavorex
{
// A processor with the default sound, playing at 48 kHz in blocks of 256.
struct PlayingProcessor
{
    PlayingProcessor()
    {
        setAllDefaults (processor);
        processor.prepareToPlay (48000.0, kBlock);
    }

    // Renders blocks, the first starting with a hit on the note when one is given.
    void render (int blocks, int note = -1)
    {
        juce::AudioBuffer<float> buffer (2, kBlock);
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0 && note >= 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, static_cast<juce::uint8> (100)), 0);
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
    }

    void set (int index, float value) { setPlain (processor, index, value); }

    static constexpr int kBlock = 256;
    KavorexProcessor processor;
};

// The views at their places in the Modern skin's main view.
template <typename View>
struct PlacedView
{
    PlacedView (KavorexProcessor& processor, juce::Rectangle<int> bounds) : view (liveSourceOf (processor))
    {
        host.place (view, bounds);
    }

    SkinnedView host { Skin::Modern };
    View view;
};

inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::uint32 colour, int tolerance)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += nearColour (pixel (image, x, y), colour, tolerance) ? 1 : 0;
    return n;
}
} // namespace kavorex
