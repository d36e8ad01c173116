#include "MasterEq.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace kavorex
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// Clamped so that a wild value from the editor cannot produce NaN coefficients.
double param (const float (&params)[kNumParams], int index) noexcept
{
    return clampParamValue (index, params[index]);
}

struct Angle
{
    double c, s;
};

Angle angleFor (double frequency, double sampleRate) noexcept
{
    const double limit = 0.49 * sampleRate;
    const double f = frequency > limit ? limit : frequency;
    const double w0 = 2.0 * kPi * f / sampleRate;
    return { std::cos (w0), std::sin (w0) };
}

EqSection highPass (Angle w, double q) noexcept
{
    const double alpha = w.s / q;
    const double n = 1.0 + alpha;
    EqSection e;
    e.b0 = (1.0 + w.c) / 2.0 / n;
    e.b1 = -(1.0 + w.c) / n;
    e.b2 = e.b0;
    e.a1 = -2.0 * w.c / n;
    e.a2 = (1.0 - alpha) / n;
    return e;
}

EqSection lowPass (Angle w, double q) noexcept
{
    const double alpha = w.s / q;
    const double n = 1.0 + alpha;
    EqSection e;
    e.b0 = (1.0 - w.c) / 2.0 / n;
    e.b1 = (1.0 - w.c) / n;
    e.b2 = e.b0;
    e.a1 = -2.0 * w.c / n;
    e.a2 = (1.0 - alpha) / n;
    return e;
}

// A gain within this many dB of 0 leaves its band exactly the identity (inactive).
bool bandIsOn (double gainDb) noexcept
{
    return std::fabs (gainDb) > 0.01;
}

struct ShelfTerms
{
    double A, beta, P, M;
};

ShelfTerms shelfTerms (Angle w, double gainDb) noexcept
{
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = 0.5 * w.s * 1.4142135623730951; // shelf slope of 1
    return { A, 2.0 * std::sqrt (A) * alpha, A + 1.0, A - 1.0 };
}

EqSection lowShelf (Angle w, double gainDb) noexcept
{
    const auto [A, beta, P, M] = shelfTerms (w, gainDb);
    const double a0 = P + M * w.c + beta;
    EqSection e;
    e.b0 = A * (P - M * w.c + beta) / a0;
    e.b1 = 2.0 * A * (M - P * w.c) / a0;
    e.b2 = A * (P - M * w.c - beta) / a0;
    e.a1 = -2.0 * (M + P * w.c) / a0;
    e.a2 = (P + M * w.c - beta) / a0;
    return e;
}

EqSection highShelf (Angle w, double gainDb) noexcept
{
    const auto [A, beta, P, M] = shelfTerms (w, gainDb);
    const double a0 = P - M * w.c + beta;
    EqSection e;
    e.b0 = A * (P + M * w.c + beta) / a0;
    e.b1 = -2.0 * A * (M + P * w.c) / a0;
    e.b2 = A * (P + M * w.c - beta) / a0;
    e.a1 = 2.0 * (M - P * w.c) / a0;
    e.a2 = (P - M * w.c - beta) / a0;
    return e;
}

EqSection bell (Angle w, double gainDb, double q) noexcept
{
    const double A = std::pow (10.0, gainDb / 40.0);
    const double alpha = w.s / (2.0 * q);
    const double d = 1.0 + alpha / A;
    EqSection e;
    e.b0 = (1.0 + alpha * A) / d;
    e.b1 = -2.0 * w.c / d;
    e.b2 = (1.0 - alpha * A) / d;
    e.a1 = -2.0 * w.c / d;
    e.a2 = (1.0 - alpha / A) / d;
    return e;
}

// The cut slopes: 0 "Off", 1 "12 dB" (one Butterworth section), 2 "24 dB" (a
// fourth-order Butterworth pair).
template <typename MakeSection>
void designCut (EqSection& first, EqSection& second, int slope, MakeSection make) noexcept
{
    if (slope == 1)
        first = make (1.4142);
    else if (slope == 2)
    {
        first = make (1.0824);
        second = make (2.6132);
    }
}
} // namespace

EqSections designEqSections (const float (&params)[kNumParams], double fs) noexcept
{
    EqSections sections {};

    const Angle lowCut = angleFor (param (params, kEqLcFreq), fs);
    designCut (sections[0], sections[1], static_cast<int> (param (params, kEqLcSlope)),
               [lowCut] (double q) { return highPass (lowCut, q); });

    const double lowGain = param (params, kEqLowGain);
    if (bandIsOn (lowGain))
        sections[2] = lowShelf (angleFor (param (params, kEqLowFreq), fs), lowGain);

    const int bellParams[4] = { kEqB1Freq, kEqB2Freq, kEqB3Freq, kEqB4Freq };
    for (int band = 0; band < 4; ++band)
    {
        const int freqIndex = bellParams[band];
        const double gain = param (params, freqIndex + 1);
        if (bandIsOn (gain))
            sections[3 + band] = bell (angleFor (param (params, freqIndex), fs), gain, param (params, freqIndex + 2));
    }

    const double highGain = param (params, kEqHighGain);
    if (bandIsOn (highGain))
        sections[7] = highShelf (angleFor (param (params, kEqHighFreq), fs), highGain);

    const Angle highCut = angleFor (param (params, kEqHcFreq), fs);
    designCut (sections[8], sections[9], static_cast<int> (param (params, kEqHcSlope)),
               [highCut] (double q) { return lowPass (highCut, q); });

    return sections;
}

double eqResponseDb (const EqSections& sections, double frequency, double sampleRate) noexcept
{
    const double w = 2.0 * kPi * frequency / sampleRate;
    const std::complex<double> z1 = std::polar (1.0, -w);
    const std::complex<double> z2 = z1 * z1;
    std::complex<double> h (1.0, 0.0);
    for (const auto& s : sections)
        h *= (s.b0 + s.b1 * z1 + s.b2 * z2) / (1.0 + s.a1 * z1 + s.a2 * z2);
    return 20.0 * std::log10 (std::max (std::abs (h), 1.0e-9));
}
} // namespace kavorex
