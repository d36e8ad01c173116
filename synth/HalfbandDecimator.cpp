#include "HalfbandDecimator.h"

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

void HalfbandDecimator::process (const int32_t* in, int32_t* out, int outCount) noexcept
{
    for (int done = 0; done < outCount; done += kChunk)
    {
        const int n = std::min (kChunk, outCount - done);
        processChunk (in + 2 * done, out + done, n);
    }
}

void HalfbandDecimator::processChunk (const int32_t* in, int32_t* out, int n) noexcept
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
