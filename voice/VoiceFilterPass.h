#pragma once

#include "Voice.h"
#include "VoiceNoise.h"

#include <algorithm>

namespace kavorex
{
// The voice filter's pass of a segment on tone and noise, then the click added.

template <bool kSideMoves>
[[gnu::noinline]] inline void Voice::renderVoiceFilter (const VoiceParams& p, const int32_t* pitchTable,
                                                        VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                                                        int32_t countdown, const SourceSignals& signal,
                                                        int64_t* sums) noexcept
{
    if (! call.filterOn)
    {
        for (int i = from; i < to; ++i)
            sums[i] = signal.tone[i] + signal.click[i];
        return;
    }
    // The filter is on, so the shared countdown moved on every sample of the
    // noise's pass: it renews these coefficients on the same samples. Between
    // renewals the coefficients and memories are held in locals.
    const auto run = [&](auto output) __attribute__ ((always_inline))
    {
        FilterCoefCache cache = call.coefCache;
        for (int i = from; i < to;)
        {
            if (countdown <= 0)
            {
                updateVoiceFilterCoefs (p, pitchTable, call.filterKey, kSideMoves ? e.filter[i] : filterEnv, cache);
                countdown = 8; // this sample and the next seven
            }
            const int runEnd = std::min (to, i + countdown);
            countdown -= runEnd - i;
            const SvfCoefs coefs = filterCoefs;
            SvfState state = filterState;
            for (; i < runEnd; ++i)
                sums[i] = output (coefs, state, signal.tone[i]) + signal.click[i];
            filterState = state;
        }
        call.coefCache = cache;
    };
    if (p.filterType == kFilterLp)
        run ([](const SvfCoefs& c, SvfState& s, int64_t x)
                 __attribute__ ((always_inline)) { return svfLowPass (c, s, x); });
    else if (p.filterType == kFilterBp)
        run ([](const SvfCoefs& c, SvfState& s, int64_t x)
                 __attribute__ ((always_inline)) { return svfStep (c, s, x).band; });
    else
        run ([](const SvfCoefs& c, SvfState& s, int64_t x)
                 __attribute__ ((always_inline)) { return svfStep (c, s, x).high; });
}
} // namespace kavorex
