#pragma once

#include "RenderScript.h"
#include "plugin/KavorexProcessor.h"

namespace kavorex
{
// How long a render runs.
struct RenderLength
{
    std::optional<double> seconds;               // a fixed length; empty = until silent
    static constexpr double kMaxSeconds = 30.0;  // cap when running until silent
    static constexpr double kQuietSeconds = 0.2; // silence that must follow the last event
    static constexpr double kQuietDecibels = -90.0;
};

// Drives the processor as a host would: prepared for the rate and block size,
// then block after block of processBlock with each block's MIDI at its sample
// positions and the automation applied before the block it belongs to.
// Returns the stereo output, cut to the requested length: Main, or for an
// output above 0 (Out 2 .. Out 16) that output, with every output enabled.
// With `onTheGrid`, the latency the processor reports (the limiter's
// look-ahead, which the other outputs carry too) is dropped from the start,
// so that a hit at time t sounds at t in the result, as in a host that
// compensates it.
juce::AudioBuffer<float> renderWithProcessor (KavorexProcessor& processor, int rate, int blockSize,
                                              const RenderScript& script, const RenderLength& length, int outputBus = 0,
                                              bool onTheGrid = false);
} // namespace kavorex
