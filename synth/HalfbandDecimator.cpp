#include "HalfbandDecimator.h"

#include "../dsp/CpuFeatures.h"
#include "../dsp/FixedPoint.h"
#include "../dsp/SimdLevel.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace kavorex
{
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
    return static_cast<double> (std::min (std::max (x, -kSampleLimit), kSampleLimit));
}

// The paired taps (the even ones, each meeting two odd samples) and the centre.
constexpr auto pairedTaps()
{
    std::array<double, 16> taps {};
    for (int m = 0; m < 16; ++m)
        taps[static_cast<size_t> (m)] = HalfbandDecimator::kCoefficients[2 * m];
    return taps;
}
constexpr std::array<double, 16> kPairedTaps = pairedTaps();
constexpr double kCentreTap = HalfbandDecimator::kCoefficients[31];

// Outputs side by side, as many as the registers of the instruction set
// hold (two for the portable version, four for AVX2).
typedef double TwoDoubles __attribute__ ((vector_size (2 * sizeof (double))));
typedef int32_t TwoSamples __attribute__ ((vector_size (2 * sizeof (int32_t))));
typedef double FourDoubles __attribute__ ((vector_size (4 * sizeof (double))));
typedef int32_t FourSamples __attribute__ ((vector_size (4 * sizeof (int32_t))));

// A vector's lanes as another type (truncating, as the scalar casts do).
template <typename To, typename From>
[[gnu::always_inline]] inline To converted (From v) noexcept
{
    return __builtin_convertvector(v, To);
}

template <typename Doubles>
[[gnu::always_inline]] inline Doubles doublesAt (const double* from) noexcept
{
    Doubles v;
    std::memcpy (&v, from, sizeof v);
    return v;
}

// clampSample ((sum + 2^23) >> 24) of exact sums, worked out in doubles where
// every step is exact: the shift is the floor of (sum + 2^23) / 2^24, which
// the clamp (to whole bounds) leaves within the int32 range; the floor is the
// truncation, one lower where that rose above a negative value.
template <typename Samples, typename Doubles>
[[gnu::always_inline]] inline Samples roundedToSamples (Doubles sum) noexcept
{
    const Doubles limit = Doubles {} + double { kSampleLimit };
    Doubles scaled = (sum + double { 1 << 23 }) * (1.0 / (1 << 24));
    scaled = scaled < -limit ? -limit : scaled;
    scaled = scaled > limit ? limit : scaled;
    const Samples whole = converted<Samples> (scaled);
    return whole + converted<Samples> (converted<Doubles> (whole) > scaled);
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

void HalfbandDecimator::processPair (HalfbandDecimator& left, HalfbandDecimator& right, const int32_t* inLeft,
                                     const int32_t* inRight, int32_t* outLeft, int32_t* outRight, int outCount) noexcept
{
    // Only the histories carry over from one call to the next (the rest of
    // the arrays is refilled by each chunk).
    const bool sameHistory = std::memcmp (left.odd, right.odd, sizeof (double) * kOddHistory) == 0
                             && std::memcmp (left.even, right.even, sizeof (double) * kEvenHistory) == 0;
    const bool same = sameHistory && std::equal (inLeft, inLeft + 2 * std::max (outCount, 0), inRight);
    left.process (inLeft, outLeft, outCount);
    if (! same)
    {
        right.process (inRight, outRight, outCount);
        return;
    }
    std::copy (outLeft, outLeft + std::max (outCount, 0), outRight);
    std::copy (left.odd, left.odd + kOddHistory, right.odd);
    std::copy (left.even, left.even + kEvenHistory, right.even);
}

template <int kLanes>
[[gnu::always_inline]] inline void HalfbandDecimator::processChunk (const int32_t* in, int32_t* out, int n) noexcept
{
    using Doubles = std::conditional_t<kLanes == 4, FourDoubles, TwoDoubles>;
    using Samples = std::conditional_t<kLanes == 4, FourSamples, TwoSamples>;
    static_assert (sizeof (Doubles) == kLanes * sizeof (double));
    for (int j = 0; j < n; ++j)
    {
        even[kEvenHistory + j] = heldToBus (in[2 * j]);
        odd[kOddHistory + j] = heldToBus (in[2 * j + 1]);
    }

    // Output i sees the 63 inputs ending with in[2i + 1]: tap 2m meets the odd
    // sample odd[i + m], its mirror tap odd[i + 31 - m], and the centre even[i].
    // A few vectors of outputs at a time (as many as leave the sums in
    // registers: four of AVX2's, two of the portable version's), each summed
    // in two halves of the taps, so that several chains of additions run side
    // by side. Every partial sum is exact, so no order of adding changes a
    // bit. A last block past n reads the arrays' older samples (each a held
    // bus sample or zero) and keeps only its first outputs.
    constexpr int kVectors = kLanes == 4 ? 4 : 2, kOutputs = kVectors * kLanes;
    static_assert (kChunk % kOutputs == 0);
    for (int first = 0; first < n; first += kOutputs)
    {
        const double* oddAt = odd + first;
        Doubles near[kVectors], far[kVectors];
        for (int v = 0; v < kVectors; ++v)
        {
            near[v] = kCentreTap * doublesAt<Doubles> (even + first + kLanes * v);
            far[v] = Doubles {};
        }
        for (int m = 0; m < 8; ++m)
            for (int v = 0; v < kVectors; ++v)
            {
                const double* at = oddAt + kLanes * v;
                far[v] += kPairedTaps[m] * (doublesAt<Doubles> (at + m) + doublesAt<Doubles> (at + kOddHistory - m));
                near[v] += kPairedTaps[m + 8]
                           * (doublesAt<Doubles> (at + m + 8) + doublesAt<Doubles> (at + kOddHistory - m - 8));
            }
        int32_t rounded[kOutputs];
        for (int v = 0; v < kVectors; ++v)
        {
            const Samples samples = roundedToSamples<Samples> (near[v] + far[v]);
            std::memcpy (rounded + kLanes * v, &samples, sizeof samples);
        }
        std::copy (rounded, rounded + std::min (kOutputs, n - first), out + first);
    }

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
    processChunk<4> (in, out, n);
}
#endif

void HalfbandDecimator::process (const int32_t* in, int32_t* out, int outCount) noexcept
{
    [[maybe_unused]] const bool avx2 = runsAvx2Versions (simdLevel());
    for (int done = 0; done < outCount; done += kChunk)
    {
        const int n = std::min (kChunk, outCount - done);
#ifdef KAVOREX_HAS_AVX2_VERSIONS
        if (avx2)
            processChunkAvx2 (in + 2 * done, out + done, n);
        else
#endif
            processChunk<2> (in + 2 * done, out + done, n);
    }
}
} // namespace kavorex
