#include "AuxOutputDelay.h"

#include <algorithm>

namespace kavorex
{
void AuxOutputDelay::prepare (int longestDelay)
{
    capacity = std::max (1, longestDelay) + 1;
    memory.assign (static_cast<size_t> (2 * kPairs) * static_cast<size_t> (capacity), 0.0f);
    writeIndex = 0;
    lastDelay = 0;
}

void AuxOutputDelay::process (const SynthEngine::OutputPair* pairs, int count, int delay) noexcept
{
    delay = std::clamp (delay, 0, capacity - 1);
    if (delay != lastDelay)
    {
        // A new delay starts from silence rather than from another delay's memory.
        std::fill (memory.begin(), memory.end(), 0.0f);
        lastDelay = delay;
    }
    if (delay == 0 || pairs == nullptr)
        return;

    // Each sample goes into the ring and comes out `delay` writes later.
    for (int pair = 0; pair < kPairs; ++pair)
    {
        float* sides[2] = { pairs[pair].left, pairs[pair].right };
        for (int side = 0; side < 2; ++side)
        {
            float* samples = sides[side];
            if (samples == nullptr)
                continue;
            float* ring = channel (2 * pair + side);
            int write = writeIndex;
            for (int i = 0; i < count; ++i)
            {
                int read = write - delay;
                if (read < 0)
                    read += capacity;
                ring[write] = samples[i];
                samples[i] = ring[read];
                write = write + 1 == capacity ? 0 : write + 1;
            }
        }
    }
    writeIndex = static_cast<int> ((int64_t { writeIndex } + count) % capacity);
}
} // namespace kavorex
