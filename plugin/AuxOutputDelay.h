#pragma once

#include "../synth/SynthEngine.h"

#include <vector>

namespace kavorex
{
// Holds the kit's outputs after Main back by the delay Main's limiter gives
// Main (its look-ahead, while it is on). A host compensates all of a
// plug-in's outputs by the one latency the plug-in reports, so the dry
// outputs must carry that delay too to stay on the grid with Main.
class AuxOutputDelay
{
public:
    // Sizes the memory for the longest delay at this rate and clears it (allocates).
    void prepare (int longestDelay);

    // Delays every enabled pair of the count samples in place by `delay`
    // samples (0: nothing happens, and the memory is left as it is).
    void process (const SynthEngine::OutputPair* pairs, int count, int delay) noexcept;

private:
    static constexpr int kPairs = kNumOutputs - 1;
    std::vector<float> memory; // per channel of every pair: `capacity` samples
    int capacity = 0;
    int writeIndex = 0;
    int lastDelay = 0;

    float* channel (int index) noexcept
    {
        return memory.data() + static_cast<size_t> (index) * static_cast<size_t> (capacity);
    }
};
} // namespace kavorex
