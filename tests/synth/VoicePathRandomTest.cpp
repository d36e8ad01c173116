#include "../SimdLevels.h"
#include "synth/SynthEngine.h"
#include "voice/VoiceLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace kavorex
{
// Random scenarios played on two engines, one on the scalar path and one on a
// vector path, compared bit for bit after every rendering call: the output and
// every memory of every voice. The scenarios draw all parameters within their
// ranges, all engine modes, notes that choke and steal (up to all 24 voices
// busy), releases, repeats, wheel moves and rendering calls of any length, so
// that fades, endings and stage changes fall anywhere inside the voices' chunks.

namespace
{
struct Random
{
    uint32_t state;

    uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int below (int n) { return static_cast<int> (next() % static_cast<uint32_t> (n)); }
    bool chance (int percent) { return below (100) < percent; }
    float between (float lo, float hi)
    {
        return lo + (hi - lo) * static_cast<float> (next() >> 8) * (1.0f / 16777216.0f);
    }
};

float randomValue (Random& random, int index)
{
    const ParamSpec& spec = kParamSpecs[index];
    // The ends of the ranges are where the arithmetic is most strained; the
    // defaults are where many sounds sit (a centred pan: one bus addition
    // serves both sides where the buses agree).
    if (random.chance (10))
        return random.chance (50) ? spec.min : spec.max;
    if (random.chance (10))
        return spec.defaultValue;
    if (spec.kind == ParamKind::Float)
        return random.between (spec.min, spec.max);
    return static_cast<float> (static_cast<int> (spec.min) + random.below (static_cast<int> (spec.max - spec.min) + 1));
}

// Mostly any length up to the capacity, sometimes a few samples only.
int callLength (Random& random, int capacity)
{
    return random.chance (20) ? 1 + random.below (8) : 1 + random.below (capacity);
}

void randomiseParams (SynthEngine& engine, Random& random, int count, bool shortSounds)
{
    float values[kNumParams];
    std::copy (engine.parameterValues(), engine.parameterValues() + kNumParams, values);
    for (int k = 0; k < count; ++k)
    {
        const int index = count >= kNumParams ? k : random.below (kNumParams);
        values[index] = randomValue (random, index);
    }
    // Long sounds, often, so that many voices overlap.
    if (random.chance (60))
    {
        values[kAmpDecay] = random.between (2000.0f, kParamSpecs[kAmpDecay].max);
        values[kNoiseDecay] = random.between (500.0f, kParamSpecs[kNoiseDecay].max);
    }
    // Or short single hits with quick attacks, which spend most of their
    // time in the plain decay and whose envelopes finish inside the voices'
    // chunks.
    if (shortSounds)
    {
        values[kMultiCount] = 1.0f;
        values[kAmpAttack] = random.between (0.0f, 2.0f);
        values[kNoiseAttack] = random.between (0.0f, 2.0f);
        values[kAmpHold] = random.between (0.0f, 20.0f);
        values[kAmpDecay] = random.between (5.0f, 150.0f);
        values[kNoiseDecay] = random.between (5.0f, 100.0f);
    }
    engine.readParameters (values);
}

// Every memory of a voice that its rendering moves.
void expectSameVoices (const SynthEngine& a, const SynthEngine& b)
{
    for (int i = 0; i < SynthEngine::kNumVoices; ++i)
    {
        const Voice& x = a.voices()[i];
        const Voice& y = b.voices()[i];
        SCOPED_TRACE (i);
        ASSERT_EQ (x.active, y.active);
        if (! x.active)
            continue;
        ASSERT_EQ (x.age, y.age);
        ASSERT_EQ (x.fadeGain, y.fadeGain);
        ASSERT_EQ (x.rng, y.rng);
        ASSERT_EQ (x.fadeStep, y.fadeStep);
        ASSERT_EQ (x.tonePhase, y.tonePhase);
        ASSERT_EQ (x.skinPhase, y.skinPhase);
        ASSERT_EQ (x.overtonePhase, y.overtonePhase);
        ASSERT_EQ (x.clickPhase, y.clickPhase);
        ASSERT_EQ (x.digitalPhase, y.digitalPhase);
        ASSERT_EQ (x.epromPhase, y.epromPhase);
        for (int p = 0; p < Voice::kMetalPartials; ++p)
            ASSERT_EQ (x.metalPhases[p], y.metalPhases[p]) << "metal partial " << p;
        ASSERT_EQ (x.lfsr, y.lfsr);
        ASSERT_EQ (x.digitalHold, y.digitalHold);
        for (int p = 0; p < 3; ++p)
            ASSERT_EQ (x.pink[p], y.pink[p]) << "pink stage " << p;
        ASSERT_EQ (x.clickNoiseLow, y.clickNoiseLow);
        ASSERT_EQ (x.lastHit, y.lastHit);
        ASSERT_EQ (x.holdCount, y.holdCount);
        ASSERT_EQ (x.releasing, y.releasing);
        ASSERT_EQ (x.ampStage, y.ampStage);
        ASSERT_EQ (x.noiseStage, y.noiseStage);
        ASSERT_EQ (x.ampLin, y.ampLin);
        ASSERT_EQ (x.ampExp, y.ampExp);
        ASSERT_EQ (x.ampSlow, y.ampSlow);
        ASSERT_EQ (x.ampOut, y.ampOut);
        ASSERT_EQ (x.noiseEnv, y.noiseEnv);
        ASSERT_EQ (x.noiseOut, y.noiseOut);
        ASSERT_EQ (x.clickEnv, y.clickEnv);
        ASSERT_EQ (x.sweepEnv, y.sweepEnv);
        ASSERT_EQ (x.filterEnv, y.filterEnv);
        ASSERT_EQ (x.bendLin, y.bendLin);
        ASSERT_EQ (x.bendExp, y.bendExp);
        ASSERT_EQ (x.hitsLeft, y.hitsLeft);
        ASSERT_EQ (x.hitCountdown, y.hitCountdown);
        ASSERT_EQ (x.coefCountdown, y.coefCountdown);
        ASSERT_EQ (x.noiseFilterState[0].ic1, y.noiseFilterState[0].ic1);
        ASSERT_EQ (x.noiseFilterState[0].ic2, y.noiseFilterState[0].ic2);
        ASSERT_EQ (x.noiseFilterState[1].ic1, y.noiseFilterState[1].ic1);
        ASSERT_EQ (x.noiseFilterState[1].ic2, y.noiseFilterState[1].ic2);
        ASSERT_EQ (x.filterState.ic1, y.filterState.ic1);
        ASSERT_EQ (x.filterState.ic2, y.filterState.ic2);
        for (const auto& [c, d] : { std::pair { x.noiseFilterCoefs[0], y.noiseFilterCoefs[0] },
                                    { x.noiseFilterCoefs[1], y.noiseFilterCoefs[1] },
                                    { x.filterCoefs, y.filterCoefs } })
        {
            ASSERT_EQ (c.a1, d.a1);
            ASSERT_EQ (c.a2, d.a2);
            ASSERT_EQ (c.a3, d.a3);
            ASSERT_EQ (c.k, d.k);
        }
        ASSERT_EQ (x.ratePhase, y.ratePhase);
        ASSERT_EQ (x.rateHold, y.rateHold);
        ASSERT_EQ (x.vintageLow, y.vintageLow);
        ASSERT_EQ (x.lofiCount, y.lofiCount);
        ASSERT_EQ (x.lofiHold, y.lofiHold);
        ASSERT_EQ (x.dcIn, y.dcIn);
        ASSERT_EQ (x.dcOut, y.dcOut);
        ASSERT_EQ (x.toneMax, y.toneMax);
        ASSERT_EQ (x.noiseMax, y.noiseMax);
        ASSERT_EQ (x.clickMax, y.clickMax);
        ASSERT_EQ (x.outMax, y.outMax);
    }
}

// The two engines' outputs, one channel per vector, sized for the longest call.
struct Outputs
{
    std::vector<float> channels[2];
    explicit Outputs (int capacity)
    {
        for (auto& channel : channels)
            channel.assign (static_cast<size_t> (capacity), 0.0f);
    }
};

// count samples of each engine, the first on the scalar path and the second
// on vectorPath, compared bit for bit with every voice memory.
void renderAndCompare (SynthEngine& scalar, SynthEngine& vector, SimdLevel vectorPath, Outputs& outScalar,
                       Outputs& outVector, int count)
{
    useSimdLevel (SimdLevel::Scalar);
    scalar.render (outScalar.channels[0].data(), outScalar.channels[1].data(), count);
    useSimdLevel (vectorPath);
    vector.render (outVector.channels[0].data(), outVector.channels[1].data(), count);
    for (int c = 0; c < 2; ++c)
        ASSERT_EQ (0, std::memcmp (outScalar.channels[c].data(), outVector.channels[c].data(),
                                   sizeof (float) * static_cast<size_t> (count)));
    expectSameVoices (scalar, vector);
}

// How busy the scenarios got: the most voices sounding at once, and how many
// voices ended inside a rendering call (by their fade or by dying away).
struct Coverage
{
    int mostVoices = 0;
    int endedInCalls = 0;
};

int soundingVoices (const SynthEngine& engine)
{
    int n = 0;
    for (const auto& voice : engine.voices())
        n += voice.active ? 1 : 0;
    return n;
}

const int kNotes[] = { 36, 38, 42, 42, 46, 50, 60, 60, 64, 71, 84 };

// A kit of random sounds on the scenario's notes: layered pads, choke groups.
void setUpRandomKit (SynthEngine& engine, Random random)
{
    engine.setKitMode (true);
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        PadSettings s;
        s.note = kNotes[random.below (static_cast<int> (std::size (kNotes)))];
        s.chokeGroup = random.chance (30) ? 1 + random.below (2) : 0;
        engine.setPadSettings (pad, s);
        // Often the sound of the pad before (pads with one sound render as one
        // group), until a later change sets them apart.
        const bool copiesPadBefore = pad > 1 && random.chance (40);
        if (pad > 0)
            for (int i = 0; i < kNumPadSoundParams; ++i)
                engine.setPadParameter (pad, i,
                                        copiesPadBefore ? engine.padParameter (pad - 1, i) : randomValue (random, i));
    }
}

void runScenario (uint32_t seed, SimdLevel vectorPath, bool shortSounds, bool kit, Coverage& coverage)
{
    Random random { seed * 2654435761u + 1u };
    const double hostRate = random.chance (70) ? 48000.0 : 96000.0;
    constexpr int kCapacity = 512;
    SynthEngine scalar, vector;
    for (SynthEngine* engine : { &scalar, &vector })
    {
        engine->prepare (hostRate, kCapacity);
        if (kit)
            setUpRandomKit (*engine, Random { seed * 40503u + 7u });
    }
    // 0: the path's own measure, which leaves the voices of a small last
    // group to the scalar code after the lanes; 1: every voice in the lanes.
    vector.setFewestVoicesForLanes (random.below (4));

    Outputs outScalar (kCapacity), outVector (kCapacity);
    const int calls = 60;
    int allParams = kNumParams; // the first draw sets every parameter
    for (int call = 0; call < calls; ++call)
    {
        // The same events for both engines.
        Random events = random;
        for (SynthEngine* engine : { &scalar, &vector })
        {
            Random r = events;
            if (allParams > 0 || r.chance (15))
                randomiseParams (*engine, r, allParams > 0 ? allParams : 1 + r.below (4), shortSounds);
            if (r.chance (10))
                engine->setEngineMode (r.below (3));
            if (r.chance (10))
                engine->setPolyphony (1 + r.below (16));
            if (r.chance (5))
                engine->setWheels (r.between (-1.0f, 1.0f), r.between (0.0f, 1.0f));
            const int hits = r.chance (30) ? r.below (12) : r.below (3);
            for (int h = 0; h < hits; ++h)
                engine->noteOn (kNotes[r.below (static_cast<int> (std::size (kNotes)))], 1 + r.below (127));
            if (r.chance (25))
                engine->noteOff (kNotes[r.below (static_cast<int> (std::size (kNotes)))]);
            if (kit && r.chance (10))
            {
                const int index = r.below (kNumPadSoundParams);
                engine->setPadParameter (1 + r.below (kNumPads - 1), index, randomValue (r, index));
            }
            if (r.chance (2))
                engine->allSoundOff();
            random = r;
        }
        allParams = 0;
        const int count = callLength (random, kCapacity);
        const int before = soundingVoices (scalar);
        coverage.mostVoices = std::max (coverage.mostVoices, before);
        SCOPED_TRACE (testing::Message() << "seed " << seed << ", call " << call);
        renderAndCompare (scalar, vector, vectorPath, outScalar, outVector, count);
        if (testing::Test::HasFatalFailure())
            return;
        coverage.endedInCalls += before - soundingVoices (scalar);
    }
}

void runScenarios (bool shortSounds, bool kit = false)
{
    const std::vector<SimdLevel> paths = runnableSimdLevels();
    for (SimdLevel path : paths)
    {
        if (path == SimdLevel::Scalar)
            continue;
        SCOPED_TRACE (simdLevelName (path));
        SimdLevelScope scope (path);
        Coverage coverage;
        for (uint32_t seed = 1; seed <= 24; ++seed)
        {
            runScenario (seed, path, shortSounds, kit, coverage);
            if (testing::Test::HasFatalFailure())
                return;
        }
        // The scenarios must reach what they are meant to exercise.
        EXPECT_EQ (coverage.mostVoices, SynthEngine::kNumVoices);
        EXPECT_GE (coverage.endedInCalls, 100);
    }
    if (paths.size() == 1)
        GTEST_SKIP() << "this processor has no vector path";
}
} // namespace

TEST (VoicePathRandom, VectorPathsRenderAsTheScalarPath)
{
    runScenarios (false);
}

// Short sounds: the voices' envelopes finish, and the voices die away, inside
// their chunks.
TEST (VoicePathRandom, ShortSoundsRenderAsOnTheScalarPath)
{
    runScenarios (true);
}

// Kits: each pad's voices run in the lanes with that pad's settings, pad by pad.
TEST (VoicePathRandom, KitsRenderAsOnTheScalarPath)
{
    runScenarios (false, true);
}

// Voices in their plain decay whose noise filter or voice filter changes
// mid-note (white noise, a click that has died away): the lanes take the
// renewed coefficients at the sample the voice's own pass renews them, with
// the noise sounding through the change or long ended.
TEST (VoicePathLanes, FilterChangesInThePlainDecayRenderAsTheScalarPath)
{
    struct Change
    {
        const char* name;
        float noiseDecay;
        int filterType;
        int index;
        float value;
    };
    const Change changes[] = {
        { "noise cutoff, noise sounding", 3000.0f, 0, kNoiseCutoff, 900.0f },
        { "noise resonance, noise sounding", 3000.0f, 0, kNoiseReso, 80.0f },
        { "voice filter, noise sounding", 3000.0f, 1, kFiltCutoff, 700.0f },
        { "voice filter, noise ended", 20.0f, 3, kFiltCutoff, 5000.0f },
    };
    const std::vector<SimdLevel> paths = runnableSimdLevels();
    for (SimdLevel path : paths)
    {
        if (path == SimdLevel::Scalar)
            continue;
        SimdLevelScope scope (path);
        for (const Change& change : changes)
        {
            SCOPED_TRACE (testing::Message() << simdLevelName (path) << ", " << change.name);
            SynthEngine scalar, vector;
            float values[kNumParams];
            for (int i = 0; i < kNumParams; ++i)
                values[i] = kParamSpecs[i].defaultValue;
            values[kAmpDecay] = 4000.0f;
            values[kNoiseDecay] = change.noiseDecay;
            values[kFiltType] = static_cast<float> (change.filterType);
            for (SynthEngine* engine : { &scalar, &vector })
            {
                engine->prepare (48000.0, 512);
                engine->readParameters (values);
                for (int key = 36; key < 42; ++key)
                    engine->noteOn (key, 100);
            }
            Outputs outScalar (512), outVector (512);
            const int lengths[] = { 256, 256, 256, 256, 256, 256, 256, 256, 256, 256, 77, 200, 333, 256, 512, 91 };
            for (int call = 0; call < static_cast<int> (std::size (lengths)); ++call)
            {
                if (call == 11) // after 100 ms and one short call: the click has long died away
                {
                    values[change.index] = change.value;
                    scalar.readParameters (values);
                    vector.readParameters (values);
                }
                SCOPED_TRACE (call);
                renderAndCompare (scalar, vector, path, outScalar, outVector, lengths[call]);
                if (testing::Test::HasFatalFailure())
                    return;
            }
        }
    }
    if (paths.size() == 1)
        GTEST_SKIP() << "this processor has no vector path";
}

// A test run or a benchmark forces a path by name; an unknown name or a path
// the processor cannot run leaves the fastest.
TEST (VoicePathChoice, TheVariableForcesAPathByName)
{
    for (SimdLevel path : kAllSimdLevels)
    {
        SimdLevel read = SimdLevel::Scalar;
        ASSERT_TRUE (simdLevelFromName (simdLevelName (path), read));
        EXPECT_EQ (read, path);
    }
    SimdLevel untouched = SimdLevel::Avx2;
    EXPECT_FALSE (simdLevelFromName ("AVX2", untouched));
    EXPECT_FALSE (simdLevelFromName ("sse", untouched));
    EXPECT_FALSE (simdLevelFromName (nullptr, untouched));
    EXPECT_EQ (untouched, SimdLevel::Avx2);

    // The older name means the same while the newer one is unset, and the
    // newer one wins where both are set.
    struct Outside
    {
        const char* name;
        bool set;
        std::string value;
    };
    std::vector<Outside> outside;
    for (const char* variable : { kSimdLevelVariable, kOlderSimdLevelVariable })
    {
        const char* given = std::getenv (variable);
        outside.push_back ({ variable, given != nullptr, given != nullptr ? given : "" });
        ::unsetenv (variable);
    }
    const SimdLevel fastest = simdLevelAtStart();
    for (const char* variable : { kSimdLevelVariable, kOlderSimdLevelVariable })
    {
        SCOPED_TRACE (variable);
        ::setenv (variable, "scalar", 1);
        EXPECT_EQ (simdLevelAtStart(), SimdLevel::Scalar);
        for (SimdLevel path : runnableSimdLevels())
        {
            ::setenv (variable, simdLevelName (path), 1);
            EXPECT_EQ (simdLevelAtStart(), path);
        }
        ::setenv (variable, "turbo", 1);
        EXPECT_EQ (simdLevelAtStart(), fastest);
        ::unsetenv (variable);
    }
    ::setenv (kOlderSimdLevelVariable, simdLevelName (fastest), 1);
    ::setenv (kSimdLevelVariable, "scalar", 1);
    EXPECT_EQ (simdLevelAtStart(), SimdLevel::Scalar);
    for (const Outside& o : outside) // as the run was started
        if (o.set)
            ::setenv (o.name, o.value.c_str(), 1);
        else
            ::unsetenv (o.name);
}

// Which voices the lanes take: whole groups, and a last group only when it
// holds at least the fewest voices a group must; never a group narrower than
// that.
TEST (VoicePathChoice, LanesTakeOnlyGroupsOfTheFewestVoicesOrMore)
{
    struct Case
    {
        SimdLevel path;
        int voices, fewest, inLanes;
    };
    const Case cases[] = {
        { SimdLevel::Avx2, 3, 4, 0 },     { SimdLevel::Avx2, 4, 4, 4 },
        { SimdLevel::Avx2, 7, 4, 4 },     { SimdLevel::Avx2, 8, 4, 8 },
        { SimdLevel::Avx2, 6, 2, 6 },     { SimdLevel::Avx2, 8, 5, 0 },
        { SimdLevel::Avx2, 2, 1, 2 },     { SimdLevel::Avx512, 2, 3, 0 },
        { SimdLevel::Avx512, 3, 3, 3 },   { SimdLevel::Avx512, 9, 3, 8 },
        { SimdLevel::Avx512, 11, 3, 11 }, { SimdLevel::Avx512, 24, 3, 24 },
        { SimdLevel::Avx512, 17, 1, 17 }, { SimdLevel::Avx512Multiply, 10, 3, 8 },
    };
    for (const Case& c : cases)
        EXPECT_EQ (voicesForLanes (c.path, c.voices, c.fewest), c.inLanes)
            << simdLevelName (c.path) << ", " << c.voices << " voices, fewest " << c.fewest;
}
} // namespace kavorex
