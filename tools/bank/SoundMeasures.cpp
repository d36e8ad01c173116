#include "SoundMeasures.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace kavorex
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr int kFrame = 8192;
constexpr double kSilentDb = -60.0;

double toDb (double amplitude)
{
    return amplitude > 1e-10 ? 20.0 * std::log10 (amplitude) : -200.0;
}

// In-place radix-2 transform; the size is a power of two.
void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1)
    {
        const std::complex<double> w (std::cos (-2.0 * kPi / static_cast<double> (len)),
                                      std::sin (-2.0 * kPi / static_cast<double> (len)));
        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> wk (1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto a = x[i + k];
                const auto b = x[i + k + len / 2] * wk;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
                wk *= w;
            }
        }
    }
}

// Power spectrum of the mono sum over [0, end), averaged over Hann frames (half overlap).
std::vector<double> powerSpectrum (const std::vector<double>& mono, size_t end)
{
    std::vector<double> power (kFrame / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame (kFrame);
    for (size_t start = 0; start < std::max<size_t> (end, 1); start += kFrame / 2)
    {
        for (int i = 0; i < kFrame; ++i)
        {
            const size_t at = start + static_cast<size_t> (i);
            const double window = 0.5 - 0.5 * std::cos (2.0 * kPi * i / kFrame);
            frame[static_cast<size_t> (i)] = at < end ? mono[at] * window : 0.0;
        }
        fft (frame);
        for (size_t k = 0; k < power.size(); ++k)
            power[k] += std::norm (frame[k]);
    }
    return power;
}
} // namespace

SoundMeasures measureSound (const std::vector<float>& left, const std::vector<float>& right, double sampleRate)
{
    SoundMeasures m;
    const size_t count = std::min (left.size(), right.size());
    std::vector<double> mono (count);
    double peak = 0.0;
    size_t end = 0;
    const double silent = std::pow (10.0, kSilentDb / 20.0);
    for (size_t i = 0; i < count; ++i)
    {
        const double l = left[i], r = right[i];
        if (! std::isfinite (l) || ! std::isfinite (r))
        {
            m.finite = false;
            mono[i] = 0.0;
            continue;
        }
        const double a = std::max (std::abs (l), std::abs (r));
        peak = std::max (peak, a);
        if (a > silent)
            end = i + 1;
        mono[i] = 0.5 * (l + r);
    }
    m.peakDb = toDb (peak);
    m.lengthMs = 1000.0 * static_cast<double> (end) / sampleRate;
    if (end == 0)
        return m;

    double sum = 0.0;
    for (size_t i = 0; i < end; ++i)
        sum += mono[i] * mono[i];
    m.loudnessDb = toDb (std::sqrt (sum / static_cast<double> (end)));

    const auto power = powerSpectrum (mono, end);
    const double binHz = sampleRate / kFrame;
    // The centroid is weighted by energy, like the shares: weighted by magnitude,
    // a faint broadband floor far below the body of the sound would pull it up
    // by kilohertz.
    double total = 0.0, high = 0.0, low = 0.0, weighted = 0.0;
    for (size_t k = 1; k < power.size(); ++k)
    {
        const double f = static_cast<double> (k) * binHz;
        total += power[k];
        if (f >= 4000.0)
            high += power[k];
        if (f < 150.0)
            low += power[k];
        weighted += f * power[k];
    }
    if (total > 0.0)
    {
        m.highShare = high / total;
        m.lowShare = low / total;
        m.centroidHz = weighted / total;
    }

    // The pitch: the strongest bin between 30 Hz and 5 kHz, refined by a parabola,
    // if it stands well above the median of that range.
    const size_t lo = static_cast<size_t> (30.0 / binHz), hi = static_cast<size_t> (5000.0 / binHz);
    size_t best = lo;
    for (size_t k = lo; k <= hi; ++k)
        if (power[k] > power[best])
            best = k;
    std::vector<double> range (power.begin() + static_cast<long> (lo), power.begin() + static_cast<long> (hi) + 1);
    std::nth_element (range.begin(), range.begin() + static_cast<long> (range.size() / 2), range.end());
    const double median = range[range.size() / 2];
    if (power[best] > 100.0 * median && best > 0)
    {
        const double a = std::log (power[best - 1] + 1e-30), b = std::log (power[best] + 1e-30),
                     c = std::log (power[best + 1] + 1e-30);
        const double denominator = a - 2.0 * b + c;
        const double offset = denominator < 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        m.pitchHz = (static_cast<double> (best) + offset) * binHz;
    }
    return m;
}
} // namespace kavorex
