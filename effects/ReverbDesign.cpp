#include "Reverb.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
// Line delays in ms before the size factor, by type.
constexpr double kLineDelaysMs[7][Reverb::kLines] = {
    { 37.1, 41.3, 47.9, 53.3, 59.9, 67.1, 73.3, 79.7 }, // Hall
    { 11.3, 13.7, 17.9, 19.3, 23.1, 27.7, 29.3, 31.9 }, // Plate
    { 7.1, 9.7, 11.9, 13.3, 15.7, 17.9, 19.1, 21.7 },   // Room
    { 19.1, 23.3, 27.7, 31.1, 34.9, 39.7, 43.1, 47.3 }, // Chamber
    { 14.3, 17.1, 21.7, 24.1, 28.3, 33.1, 36.7, 41.9 }, // Gated
    { 14.3, 17.1, 21.7, 24.1, 28.3, 33.1, 36.7, 41.9 }, // Reverse (network unused)
    { 3.1, 4.3, 5.9, 7.3, 8.9, 10.3, 11.9, 13.1 },      // Ambience
};

constexpr double kInputDiffuserMs[4] = { 4.77, 3.59, 12.73, 9.31 };
constexpr double kOutputDiffuserMs[4] = { 5.3, 7.9, 6.1, 8.7 }; // left, left, right, right

constexpr int32_t kMaxLineGain = 1073204953; // 0.9995 in Q30: the network never sustains itself

// The decay time the network is tuned to, per type.
double networkDecaySeconds (int type, double decay) noexcept
{
    double t = decay;
    if (type == Reverb::Room)
        t = std::min (decay, 4.0);
    else if (type == Reverb::Gated)
        t = 3.0; // the gate, not the network, shortens this type
    else if (type == Reverb::Ambience)
        t = std::min (0.4 * decay, 0.8);
    return std::max (t, 0.05);
}

double dampingAmount (int type, double hiDamp) noexcept
{
    if (type == Reverb::Plate)
        return 0.5 * hiDamp;
    if (type == Reverb::Chamber)
        return 0.8 * hiDamp + 0.2;
    return hiDamp;
}

int64_t trunc64 (double x) noexcept
{
    return truncToInt64 (x);
}
} // namespace

void Reverb::configure (const Settings& incoming) noexcept
{
    const int previousType = stored.type;
    if (dirty)
    {
        stored = incoming;
        dirty = false;
        computeCoefficients();
        if (incoming.type != previousType)
            clearNetwork();
    }
    else if (incoming.type == previousType)
    {
        if (! incoming.sameLevels (stored))
        {
            stored = incoming;
            computeCoefficients();
        }
    }
    else
    {
        stored = incoming;
        computeCoefficients();
        clearNetwork();
    }
}

void Reverb::clearNetwork() noexcept
{
    for (auto& line : lines)
        line.clear();
    gateGain = 0;
}

void Reverb::computeCoefficients() noexcept
{
    const double fs = sampleRate;
    const Settings& s = stored;
    const int type = std::clamp (s.type, 0, 6);
    const double size = s.size / 100.0 * 1.2 + 0.4;
    const double decay = s.decay;

    // Network lines: odd lengths keep the echoes from lining up.
    const double decaySamples = networkDecaySeconds (type, decay) * fs;
    for (int i = 0; i < kLines; ++i)
    {
        int64_t length = trunc64 (kLineDelaysMs[type][i] * size * fs / 1000.0) | 1;
        length = std::max<int64_t> (length, 16);
        length = std::min<int64_t> (length, static_cast<int64_t> (lines[i].mask) - 64);
        lineLengths[i] = static_cast<int32_t> (length);
        const double lineGain = std::pow (10.0, -3.0 * static_cast<double> (length) / decaySamples); // -60 dB in T
        lineGains[i] = lineGain < 0.9995 ? roundToInt32 (lineGain * 1073741824.0) : kMaxLineGain;
    }

    const double h = dampingAmount (type, s.hiDamp / 100.0);
    const double cutoff = std::min (0.49 * fs, 18000.0 * std::pow (2.0, -5.5 * h));
    dampingCoefficient = roundToInt32 ((1.0 - std::exp (-2.0 * 3.14159265358979323846 * cutoff / fs)) * 32768.0);

    double diffusion = s.diffusion / 100.0 * 0.72;
    if (type == Plate || type == Gated)
        diffusion = std::min (diffusion + 0.08, 0.78);
    for (int i = 0; i < 4; ++i)
    {
        inputDiffusers[i].delay = static_cast<uint32_t> (
            std::max<int64_t> (2, trunc64 (kInputDiffuserMs[i] * (0.5 + 0.5 * size) * fs / 1000.0)));
        inputDiffusers[i].coefficient = roundToInt32 (diffusion * 32768.0);
        outputDiffusers[i].delay =
            static_cast<uint32_t> (std::max<int64_t> (0, trunc64 (kOutputDiffuserMs[i] * fs / 1000.0)));
        outputDiffusers[i].coefficient = truncToInt32 (diffusion * 0.8 * 32768.0);
    }

    predelay = static_cast<uint32_t> (std::clamp<int64_t> (trunc64 (s.predelay * 0.001 * fs), 0, trunc64 (0.3 * fs)));

    const double color = s.color / 100.0;
    modDepth = truncToInt32 (0.0006 * color * fs * 65536.0);
    modIncrement[0] = static_cast<uint32_t> (trunc64 (0.71 / fs * 4294967296.0));
    modIncrement[1] = static_cast<uint32_t> (trunc64 (0.97 / fs * 4294967296.0));
    holdFactor = truncToInt32 (2.4 * color) + 1;
    bitDrop = color > 0.01 ? truncToInt32 (12.0 * color) : 0;

    const double gateDecay = std::clamp (decay, 0.05, 2.5);
    gateHoldLength = truncToInt32 ((gateDecay * 0.25 + 0.04) * fs);
    gateAttackStep = 32768 / std::max (1, truncToInt32 (0.002 * fs));
    gateReleaseStep = 32768 / std::max (1, truncToInt32 (0.012 * fs));

    // "Reverse": 48 taps spread over the window with jitter inside each slot, later
    // ones louder, alternating in sign so the swell stays free of a DC build-up.
    const double reverseDecay = std::clamp (decay, 0.1, 2.5);
    const double window = (0.6 + 0.25 * size) * reverseDecay * fs;
    double baseGains[kTaps];
    double energy = 0.0;
    for (int i = 0; i < kTaps; ++i)
    {
        baseGains[i] = std::pow ((i + 1) / 48.0, 1.6);
        energy += baseGains[i] * baseGains[i];
    }
    const double norm = 1.4 / std::sqrt (energy);
    const int64_t maxTap = static_cast<int64_t> (predelayMemory.mask) - 2;
    uint32_t x = 42405;
    longestTap = 0;
    for (int i = 0; i < kTaps; ++i)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            x = xorshift (x);
            const double slot = static_cast<double> (x & 65535u) / 65536.0 + i;
            const int64_t t = static_cast<int64_t> (predelay) + trunc64 (slot * window / 48.0);
            taps[channel][i] = static_cast<uint32_t> (std::clamp<int64_t> (t, 0, std::max<int64_t> (0, maxTap)));
            longestTap = std::max (longestTap, taps[channel][i]);
        }
        const int32_t g = roundToInt32 (baseGains[i] * norm * 32768.0);
        tapGains[i] = (i % 2 == 1) ? -g : g;
    }

    // The reach of the memories from the input to the output: a tail that has
    // stayed quiet for this long holds nothing louder anywhere.
    if (type == Reverse)
    {
        tailWindow = int64_t { longestTap } + 1;
        for (const auto& diffuser : outputDiffusers)
            tailWindow += diffuser.delay;
    }
    else
    {
        tailWindow = int64_t { predelay } + 2 + *std::max_element (std::begin (lineLengths), std::end (lineLengths));
        for (const auto& diffuser : inputDiffusers)
            tailWindow += diffuser.delay;
    }

    for (int channel = 0; channel < 2; ++channel)
    {
        lowCut[channel].setCutoff (s.lowCut, fs);
        highCut[channel].setCutoff (s.highCut, fs);
    }

    wetGain = roundToInt32 (s.amount / 100.0 * 32768.0 * 1.2);
    dryGain = roundToInt32 (s.dry / 100.0 * 32768.0);
}
} // namespace kavorex
