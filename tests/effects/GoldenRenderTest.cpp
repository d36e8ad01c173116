#include "EffectsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace kavorex
{
using namespace effects_test;

// Short renders of the whole chain compared bit for bit with stored results, so
// that any change to the arithmetic shows up. KAVOREX_UPDATE_GOLDEN=1 rewrites
// the stored file instead of comparing.
namespace
{
const char* const kGoldenFile = KAVOREX_TEST_DATA "/effects_golden.txt";
constexpr int kLength = 9600;
constexpr int kBlock = 128;
constexpr int kSamplesKept = 16;

struct GoldenCase
{
    const char* name;
    double rate;
    void (*adjust) (Params&);
};

void allStages (Params& p)
{
    p[kEqLcSlope] = 2.0f;
    p[kEqLowGain] = 4.0f;
    p[kEqB1Gain] = -6.0f;
    p[kEqB2Gain] = 3.0f;
    p[kEqB3Gain] = 5.0f;
    p[kEqB3Q] = 4.0f;
    p[kEqB4Gain] = -2.5f;
    p[kEqHighGain] = 6.0f;
    p[kEqHcSlope] = 1.0f;
    p[kCompOn] = 1.0f;
    p[kCompMakeup] = 6.0f;
    p[kCompMix] = 70.0f;
    p[kLimDrive] = 9.0f;
    p[kRevAmount] = 50.0f;
}

const GoldenCase kCases[] = {
    { "defaults-hall", 48000.0, [] (Params&) {} },
    { "all-stages-plate-post", 48000.0,
      [] (Params& p) {
          allStages (p);
          p[kRevType] = 1.0f;
          p[kEqPos] = 1.0f;
          p[kRevColor] = 100.0f;
      } },
    { "room-no-limiter", 44100.0,
      [] (Params& p) {
          allStages (p);
          p[kRevType] = 2.0f;
          p[kLimOn] = 0.0f;
      } },
    { "chamber-coloured", 96000.0,
      [] (Params& p) {
          p[kRevType] = 3.0f;
          p[kRevColor] = 60.0f;
          p[kRevAmount] = 100.0f;
      } },
    { "gated", 48000.0,
      [] (Params& p) {
          allStages (p);
          p[kRevType] = 4.0f;
          p[kRevDecay] = 0.2f;
      } },
    { "reverse", 32000.0,
      [] (Params& p) {
          p[kRevType] = 5.0f;
          p[kRevDecay] = 0.1f;
          p[kRevPredelay] = 0.0f;
          p[kRevAmount] = 100.0f;
      } },
    { "ambience", 22050.0,
      [] (Params& p) {
          allStages (p);
          p[kRevType] = 6.0f;
          p[kRevPredelay] = 250.0f;
      } },
};

// A few drum-like hits: decaying noise bursts and a falling sine.
Stereo drumHits (double rate)
{
    Stereo s (kLength);
    uint32_t x = 2024;
    for (int i = 0; i < kLength; ++i)
    {
        const int t = i % 2400;
        const double envelope = std::exp (-t / (0.004 * rate));
        x = xorshift (x);
        const double n = static_cast<int32_t> (x) / 2147483648.0;
        const double tone = std::sin (2.0 * M_PI * (60.0 + 200.0 * envelope) * t / rate);
        s.left[static_cast<size_t> (i)] = static_cast<int32_t> ((0.9 * tone + 0.6 * n) * envelope * kFullScale);
        s.right[static_cast<size_t> (i)] = static_cast<int32_t> ((0.9 * tone - 0.4 * n) * envelope * kFullScale);
    }
    return s;
}

struct Render
{
    uint64_t hash = 1469598103934665603ull; // FNV-1a over every output sample
    std::vector<int32_t> kept;

    std::string line (const char* name) const
    {
        std::ostringstream out;
        out << name << ' ' << std::hex << hash << std::dec;
        for (int32_t v : kept)
            out << ' ' << v;
        return out.str();
    }
};

Render render (const GoldenCase& c)
{
    Params p;
    c.adjust (p);
    Rig rig (p, c.rate, kBlock);
    Stereo s = drumHits (c.rate);
    std::vector<float> outL (kLength), outR (kLength);
    for (int start = 0; start < kLength; start += kBlock)
    {
        rig.chain->processEffects (s.left.data() + start, s.right.data() + start, kBlock);
        rig.chain->renderOutput (s.left.data() + start, s.right.data() + start, outL.data() + start,
                                 outR.data() + start, kBlock);
    }
    Render r;
    for (int i = 0; i < kLength; ++i)
        for (float v : { outL[static_cast<size_t> (i)], outR[static_cast<size_t> (i)] })
        {
            uint32_t bits;
            std::memcpy (&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b)
            {
                r.hash ^= (bits >> (8 * b)) & 0xffu;
                r.hash *= 1099511628211ull;
            }
        }
    for (int k = 0; k < kSamplesKept; ++k)
        r.kept.push_back (s.left[static_cast<size_t> ((k * 613 + 97) % kLength)]);
    return r;
}
} // namespace

TEST (EffectsGolden, WholeChainRendersMatchStoredResults)
{
    std::map<std::string, std::string> rendered;
    for (const auto& c : kCases)
        rendered[c.name] = render (c).line (c.name);

    const char* update = std::getenv ("KAVOREX_UPDATE_GOLDEN");
    if (update != nullptr && std::string (update) == "1")
    {
        std::ofstream out (kGoldenFile);
        for (const auto& c : kCases)
            out << rendered[c.name] << '\n';
        ASSERT_TRUE (out.good()) << kGoldenFile;
        GTEST_SKIP() << "rewrote " << kGoldenFile;
    }

    std::ifstream in (kGoldenFile);
    ASSERT_TRUE (in.good()) << "missing " << kGoldenFile << "; run with KAVOREX_UPDATE_GOLDEN=1";
    std::map<std::string, std::string> stored;
    for (std::string line; std::getline (in, line);)
        stored[line.substr (0, line.find (' '))] = line;
    for (const auto& c : kCases)
        EXPECT_EQ (rendered[c.name], stored[c.name]) << c.name;
}
} // namespace kavorex
