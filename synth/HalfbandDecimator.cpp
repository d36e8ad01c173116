#include "HalfbandDecimator.h"

#include "../dsp/CpuFeatures.h"
#include "../dsp/FixedPoint.h"

#include <algorithm>
#include <iterator>

namespace
{
constexpr int64_t sumOfMagnitudes()
{
    int64_t sum = 0;
    for (int32_t c : HalfbandDecimator::kCoefficients)
        sum += c < 0 ? -int64_t { c } : c;
    return sum;
}

// With inputs held to the bus limit, no product and no partial sum of an output
// can reach 2^53, below which doubles represent every integer exactly.
static_assert (sumOfMagnitudes() * kSampleLimit < (int64_t { 1 } << 53));

double heldToBus (int32_t x) noexcept
{
    return std::clamp (static_cast<double> (x), -double { kSampleLimit }, double { kSampleLimit });
}
} // namespace

void HalfbandDecimator::reset() noexcept
{
    std::fill (std::begin (odd), std::end (odd), 0.0);
    std::fill (std::begin (even), std::end (even), 0.0);
}

bool HalfbandDecimator::isSilent() const noexcept
{
    // The rounding offset alone (2^23) stays below one step of the output (2^24).
    const auto zero = [] (double x) { return x == 0.0; };
    return std::all_of (std::begin (odd), std::begin (odd) + kOddHistory, zero)
           && std::all_of (std::begin (even), std::begin (even) + kEvenHistory, zero);
}

void HalfbandDecimator::useWidestVersion (bool enabled) noexcept
{
    version = enabled && processorHasAvx2() ? Version::Avx2 : Version::Portable;
}

[[gnu::always_inline]] inline void HalfbandDecimator::processChunk (const int32_t* in, int32_t* out, int n) noexcept
{
    for (int j = 0; j < n; ++j)
    {
        even[kEvenHistory + j] = heldToBus (in[2 * j]);
        odd[kOddHistory + j] = heldToBus (in[2 * j + 1]);
    }

    // Output i sees the 63 inputs ending with in[2i + 1]: tap 2m meets the odd
    // sample odd[i + m], its mirror tap odd[i + 31 - m], and the centre even[i].
    double acc[kChunk];
    for (int i = 0; i < n; ++i)
        acc[i] = double { kCoefficients[31] } * even[i];
    for (int m = 0; m < 16; ++m)
    {
        const double c = kCoefficients[2 * m];
        for (int i = 0; i < n; ++i)
            acc[i] += c * (odd[i + m] + odd[i + kOddHistory - m]);
    }
    for (int i = 0; i < n; ++i)
        out[i] = clampSample ((static_cast<int64_t> (acc[i]) + (1 << 23)) >> 24);

    std::copy (odd + n, odd + n + kOddHistory, odd);
    std::copy (even + n, even + n + kEvenHistory, even);
}

#ifdef KAVOREX_HAS_AVX2_VERSIONS
// The same loop worked out for AVX2's wider registers. The products and sums
// are exact integers whichever instructions form them (fused or not), so both
// versions give the same bits. There is no AVX-512 version: on many processors
// a 512-bit multiply lowers the clock of the whole core for a while, which
// costs the scalar voices more than the wider filter saves.
[[gnu::target ("avx2")]] void HalfbandDecimator::processChunkAvx2 (const int32_t* in, int32_t* out, int n) noexcept
{
    processChunk (in, out, n);
}
#endif

void HalfbandDecimator::process (const int32_t* in, int32_t* out, int outCount) noexcept
{
    for (int done = 0; done < outCount; done += kChunk)
    {
        const int n = std::min (kChunk, outCount - done);
#ifdef KAVOREX_HAS_AVX2_VERSIONS
        if (version == Version::Avx2)
            processChunkAvx2 (in + 2 * done, out + done, n);
        else
#endif
            processChunk (in + 2 * done, out + done, n);
    }
}
