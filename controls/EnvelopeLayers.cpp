#include "EnvelopeLayers.h"

#include "VizBase.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
constexpr double kSixtyDb = 0.001; // the level every decay reaches at its time

// The inputs in seconds, with the switches that decide which layers exist.
struct EnvelopeInputs
{
    explicit EnvelopeInputs (const float (&p)[kNumParams])
        : attack (p[kAmpAttack] / 1000.0), hold (p[kAmpHold] / 1000.0), decay (p[kAmpDecay] / 1000.0),
          curve (p[kAmpCurve] / 100.0), noiseAttack (p[kNoiseAttack] / 1000.0), noiseDecay (p[kNoiseDecay] / 1000.0),
          count (static_cast<int> (p[kMultiCount])), spacing (p[kMultiSpace] / 1000.0),
          clickTime (p[kClickDecay] * 0.004), bendTime (p[kBendTime] / 1000.0), bendCurve (p[kBendCurve] / 100.0),
          bendAmount (p[kBendAmount]), sweepTime (p[kNoiseSwTime] / 1000.0), filterDecay (p[kFiltDecay] / 1000.0),
          toneOn (p[kToneLevel] > 0.5f), noiseOn (p[kNoiseLevel] > 0.5f), clickOn (p[kClickLevel] > 0.5f),
          bendOn (std::abs (p[kBendAmount]) > 0.05f), sweepOn (noiseOn && std::abs (p[kNoiseSweep]) > 0.01f),
          filterOn (p[kFiltType] > 0.5f && std::abs (p[kFiltEnv]) > 0.01f)
    {}

    double attack, hold, decay, curve, noiseAttack, noiseDecay;
    int count;
    double spacing, clickTime, bendTime, bendCurve;
    float bendAmount;
    double sweepTime, filterDecay;
    bool toneOn, noiseOn, clickOn, bendOn, sweepOn, filterOn;
};

double ampAt (const EnvelopeInputs& in, double t)
{
    if (in.attack > 0.0 && t < in.attack)
        return t / in.attack;
    if (t - in.attack < in.hold)
        return 1.0;
    const double x = t - in.attack - in.hold;
    const double s = x / in.decay;
    const double lin = std::max (0.0, 1.0 - s);
    const double ex = std::pow (kSixtyDb, s);
    const double sl = std::pow (kSixtyDb, x / (2.0 * in.decay));
    const double c = in.curve;
    const double v = c <= 0.5 ? (1.0 - 2.0 * c) * lin + 2.0 * c * ex : (2.0 - 2.0 * c) * ex + (2.0 * c - 1.0) * sl * sl;
    return std::clamp (v, 0.0, 1.0);
}

// The noise envelope with its repeats: each repeat restarts the attack from the
// level reached, and between repeats the decay runs at the shorter time.
void fillNoise (const EnvelopeInputs& in, const std::vector<double>& times, std::vector<float>& out)
{
    double env = 0.0, next = in.spacing, previous = 0.0;
    int hits = 0;
    bool decaying = false;
    for (double t : times)
    {
        const double dt = t - previous;
        auto attackStep = [&] {
            env = in.noiseAttack == 0.0 ? 1.0 : env + dt / in.noiseAttack;
            decaying = env >= 1.0;
            if (decaying)
                env = 1.0;
        };
        if (hits < in.count - 1 && next <= t)
        {
            ++hits;
            next += in.spacing;
            attackStep();
        }
        else if (decaying)
        {
            const double tau = hits < in.count - 1 ? std::min (1.6 * in.spacing, in.noiseDecay) : in.noiseDecay;
            env *= std::pow (kSixtyDb, dt / tau);
        }
        else
            attackStep();
        out.push_back (static_cast<float> (env));
        previous = t;
    }
}

template <typename Law>
EnvelopeLayer layer (juce::String name, juce::uint32 colour, bool dashed, const std::vector<double>& times, Law law)
{
    EnvelopeLayer l { std::move (name), colour, {}, dashed };
    l.values.reserve (times.size());
    for (double t : times)
        l.values.push_back (static_cast<float> (law (t)));
    return l;
}
} // namespace

double envelopeWindow (const float (&params)[kNumParams])
{
    const EnvelopeInputs in (params);
    double e = 0.05;
    if (in.toneOn)
        e = std::max (e, in.attack + in.hold + 0.75 * in.decay);
    if (in.noiseOn)
        e = std::max (e, (in.count - 1) * in.spacing + in.noiseAttack + 0.75 * in.noiseDecay);
    if (in.clickOn)
        e = std::max (e, 0.6 * in.clickTime);
    if (in.bendOn)
        e = std::max (e, 0.9 * in.bendTime);
    return std::clamp (e, 0.06, 4.0);
}

double envelopeGridStep (double window)
{
    for (double step : { 0.01, 0.02, 0.05, 0.1, 0.2, 0.25, 0.5 })
        if (window / step <= 7.0)
            return step;
    return 1.0;
}

std::vector<double> envelopeGridTimes (double window)
{
    const double step = envelopeGridStep (window);
    std::vector<double> times;
    for (int k = 1; k * step < window; ++k)
        times.push_back (k * step);
    return times;
}

std::vector<EnvelopeLayer> buildEnvelopeLayers (const float (&params)[kNumParams], double window, int points)
{
    const EnvelopeInputs in (params);
    std::vector<double> times (static_cast<size_t> (std::max (points, 0)));
    for (size_t k = 0; k < times.size(); ++k)
        times[k] = points > 1 ? static_cast<double> (k) * window / (points - 1) : 0.0;

    std::vector<EnvelopeLayer> layers;
    if (in.toneOn)
        layers.push_back (layer ("AMP", VizBase::teal, false, times, [&] (double t) { return ampAt (in, t); }));
    if (in.noiseOn)
    {
        EnvelopeLayer noise {
            in.count >= 2 ? "NOISE x" + juce::String (in.count) : juce::String ("NOISE"), VizBase::blue, {}, false
        };
        noise.values.reserve (times.size());
        fillNoise (in, times, noise.values);
        layers.push_back (std::move (noise));
    }
    if (in.clickOn)
        layers.push_back (layer ("CLICK", VizBase::yellow, false, times, [&] (double t) {
            return std::min (1.0, std::pow (kSixtyDb, t / std::max (in.clickTime, 0.0001)));
        }));
    if (in.bendOn)
    {
        const auto amount = static_cast<int> (std::nearbyint (in.bendAmount));
        layers.push_back (layer (
            "BEND " + juce::String (in.bendAmount > 0.0f ? "+" : "") + juce::String (amount) + " st", VizBase::violet,
            true, times, [&] (double t) {
                const double q = t / in.bendTime;
                const double v = std::max (0.0, 1.0 - q) * (1.0 - in.bendCurve) + std::pow (kSixtyDb, q) * in.bendCurve;
                return std::clamp (v, 0.0, 1.0);
            }));
    }
    if (in.sweepOn)
        layers.push_back (layer ("N.SWEEP", VizBase::pink, true, times,
                                 [&] (double t) { return std::min (1.0, std::pow (kSixtyDb, t / in.sweepTime)); }));
    if (in.filterOn)
        layers.push_back (layer ("FILTER", VizBase::orange, true, times,
                                 [&] (double t) { return std::min (1.0, std::pow (kSixtyDb, t / in.filterDecay)); }));
    return layers;
}

juce::String formatDuration (double seconds)
{
    if (seconds >= 1.0)
        return juce::String (seconds, seconds < 2.0 ? 2 : 1) + " s";
    return juce::String (static_cast<int> (std::nearbyint (1000.0 * seconds))) + " ms";
}
} // namespace kavorex
