#include "Reverb.h"

#include <algorithm>

namespace kavorex
{
// "Reverse" works in chunks: the chunk's coloured input goes into the predelay
// memory first, then each tap is read over the whole chunk so that it streams
// through contiguous memory, then the diffusers, filters and mix run per sample.
// A tap of delay d at sample j reads position n + j - d, which holds the same
// sample as in a sample-by-sample run as long as none of the chunk's later
// writes lands there: that needs every delay to be at most the memory size
// minus the chunk length.
int Reverb::runReverse (int32_t* left, int32_t* right, int count) noexcept
{
    int32_t* const memory = predelayMemory.data.data();
    const uint32_t mask = predelayMemory.mask;
    const int64_t room = int64_t { mask } + 1 - longestTap;
    const int chunk = static_cast<int> (std::clamp<int64_t> (room, 1, kReverseChunk));

    const TapSum tapsL { memory, mask, taps[0], tapGains, kTaps };
    const TapSum tapsR { memory, mask, taps[1], tapGains, kTaps };
    const TapSum::Function sum = TapSum::forLevel (simdLevel());
    DiffuserChain diffusers (outputDiffusers);
    OutputStage output (*this);
    uint32_t counter = predelayMemory.counter;

    int64_t sumsL[kReverseChunk], sumsR[kReverseChunk];
    for (int start = 0; start < count; start += chunk)
    {
        const int n = std::min (chunk, count - start);
        int32_t* const l = left + start;
        int32_t* const r = right + start;
        for (int j = 0; j < n; ++j)
            memory[(counter + static_cast<uint32_t> (j)) & mask] = colouredInput (l[j], r[j]);

        std::fill_n (sumsL, n, 0);
        std::fill_n (sumsR, n, 0);
        sum (tapsL, counter, n, sumsL);
        sum (tapsR, counter, n, sumsR);

        for (int j = 0; j < n; ++j)
        {
            const int32_t wetL = diffusers.process (0, 2, clampSample (sumsL[j] >> 15));
            const int32_t wetR = diffusers.process (2, 4, clampSample (sumsR[j] >> 15));
            diffusers.rings.advance();
            output.mix (l[j], r[j], wetL, wetR);
            const bool quiet = memory[(counter + static_cast<uint32_t> (j)) & mask] == 0 && withinTailFloor (wetL)
                               && withinTailFloor (wetR);
            if (tailEndsAfter (quiet))
            {
                // The chunk's later input, already written, is written again
                // after the clear when the rest of the block runs.
                predelayMemory.counter = counter + static_cast<uint32_t> (j + 1);
                diffusers.storeCounter (outputDiffusers);
                output.storeTo (*this);
                return start + j + 1;
            }
        }
        counter += static_cast<uint32_t> (n);
    }
    predelayMemory.counter = counter;
    diffusers.storeCounter (outputDiffusers);
    output.storeTo (*this);
    return count;
}
} // namespace kavorex
