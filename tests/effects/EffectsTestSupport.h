#pragma once

#include "effects/EffectsChain.h"
#include "dsp/FixedPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace kavorex
{
// Drives the effects chain directly, without voices.
namespace effects_test
{
constexpr int32_t kFullScale = 1 << 24;

struct Stereo
{
    std::vector<int32_t> left, right;

    explicit Stereo (size_t n = 0) : left (n, 0), right (n, 0) {}
    size_t size() const { return left.size(); }
};

struct Params
{
    float values[kNumParams];

    Params()
    {
        for (int i = 0; i < kNumParams; ++i)
            values[i] = kParamSpecs[i].defaultValue;
    }

    float& operator[] (int index) { return values[index]; }

    // Every stage passes the signal untouched: no band, compressor, limiter or reverb.
    static Params neutral()
    {
        Params p;
        p[kCompOn] = 0.0f;
        p[kLimOn] = 0.0f;
        p[kRevOn] = 0.0f;
        p[kRevDry] = 100.0f;
        return p;
    }
};

struct Rig
{
    std::unique_ptr<EffectsChain> chain = std::make_unique<EffectsChain>();
    Params params;

    explicit Rig (const Params& p = Params::neutral(), double rate = 48000.0, int capacity = 512) : params (p)
    {
        chain->prepare (rate, capacity);
        chain->configureEffects (params.values);
    }

    void reconfigure() { chain->configureEffects (params.values); }

    // Runs the chain in place in blocks of the given size.
    void process (Stereo& s, int block = 256)
    {
        for (size_t start = 0; start < s.size(); start += static_cast<size_t> (block))
        {
            const int n = static_cast<int> (std::min (s.size() - start, static_cast<size_t> (block)));
            chain->processEffects (s.left.data() + start, s.right.data() + start, n);
        }
    }
};

inline Stereo impulse (size_t n, int32_t amplitude = kFullScale, size_t at = 0)
{
    Stereo s (n);
    s.left[at] = s.right[at] = amplitude;
    return s;
}

inline Stereo sine (size_t n, double frequency, double rate, double amplitude)
{
    Stereo s (n);
    for (size_t i = 0; i < n; ++i)
    {
        const auto v = static_cast<int32_t> (std::lround (amplitude * std::sin (2.0 * M_PI * frequency * i / rate)));
        s.left[i] = s.right[i] = v;
    }
    return s;
}

// Deterministic noise with independent channels.
inline Stereo noise (size_t n, double amplitude, uint32_t seed = 12345)
{
    Stereo s (n);
    uint32_t x = seed;
    for (size_t i = 0; i < n; ++i)
    {
        x = xorshift (x);
        s.left[i] = static_cast<int32_t> (static_cast<int32_t> (x) / 2147483648.0 * amplitude);
        x = xorshift (x);
        s.right[i] = static_cast<int32_t> (static_cast<int32_t> (x) / 2147483648.0 * amplitude);
    }
    return s;
}

inline double rms (const std::vector<int32_t>& v, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double> (v[i]) * v[i];
    return to > from ? std::sqrt (sum / static_cast<double> (to - from)) : 0.0;
}

inline int64_t peakAbs (const std::vector<int32_t>& v, size_t from, size_t to)
{
    int64_t peak = 0;
    for (size_t i = from; i < to; ++i)
        peak = std::max<int64_t> (peak, std::llabs (v[i]));
    return peak;
}
} // namespace effects_test
} // namespace kavorex
