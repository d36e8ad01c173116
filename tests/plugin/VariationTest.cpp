// Randomize and Vary: new sounds drawn from what the factory sounds use,
// trimmed to the factory bank's peaks, reproducible by seed, one undo step each.

#include "ProcessorTestUtils.h"

#include "SoundMeasures.h"
#include "presets/FactoryPresets.h"
#include "synth/SynthEngine.h"
#include "variation/SoundVariation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace kavorex
{
namespace
{
SoundVariation& variation()
{
    static SoundVariation shared (buildFactoryBank());
    return shared;
}

// How far two sounds lie apart on their knobs: the travel each number moved,
// and one for each choice that changed. The level is left out: both trim it.
double parameterDistance (const SoundValues& a, const SoundValues& b)
{
    double distance = 0.0;
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        if (row == kLevel)
            continue;
        const auto i = static_cast<size_t> (row);
        distance +=
            takesOptions (row) ? (a[i] != b[i] ? 1.0 : 0.0) : std::abs (travelOf (row, a[i]) - travelOf (row, b[i]));
    }
    return distance;
}

// The hit at note 60, velocity 100, through the engine with the master section's effects off.
SoundMeasures measureHit (const SoundValues& sound)
{
    constexpr int kBlock = 512;
    auto engine = std::make_unique<SynthEngine>();
    engine->prepare (48000.0, kBlock);
    for (int i = 0; i < kNumParams; ++i)
        engine->setParameter (i, kParamSpecs[i].defaultValue);
    for (int row = 0; row < kNumPadSoundParams; ++row)
        engine->setParameter (row, sound[static_cast<size_t> (row)]);
    for (int row : { kEqOn, kCompOn, kLimOn, kRevOn })
        engine->setParameter (row, 0.0f);
    engine->noteOn (60, 100);
    std::vector<float> left, right;
    float l[kBlock], r[kBlock];
    for (int block = 0; block < 94 && engine->anyVoiceActive(); ++block) // up to one second
    {
        engine->render (l, r, kBlock);
        left.insert (left.end(), l, l + kBlock);
        right.insert (right.end(), r, r + kBlock);
    }
    return measureSound (left, right, 48000.0);
}

// How far two hits lie apart in sound: the octaves between their spectral
// centroids and the change in their shares of highs and lows.
double spectrumDistance (const SoundMeasures& a, const SoundMeasures& b)
{
    const double centroidOctaves = std::abs (std::log2 (std::max (a.centroidHz, 1.0) / std::max (b.centroidHz, 1.0)));
    return centroidOctaves + std::abs (a.highShare - b.highShare) + std::abs (a.lowShare - b.lowShare);
}

float plainOf (KavorexProcessor& processor, int hostIndex)
{
    return processor.parameters().getRawParameterValue (hostParamSpec (hostIndex).id)->load();
}
} // namespace

TEST (Randomize, EveryCategoryGivesDistinctSoundsWithinItsSpansAndTheBankPeakRange)
{
    const auto bank = buildFactoryBank();
    const auto range = variation().bankPeakRange();
    ASSERT_LT (range.low, range.high);
    ASSERT_GT (range.low, -60.0) << "every factory sound is heard";

    for (const auto& category : PresetManager::getCategories())
    {
        SCOPED_TRACE (category);
        const auto spans = SoundSpans::learn (bank, category);
        ASSERT_GT (spans.soundCount, 5);
        std::set<std::vector<float>> seen;
        for (juce::int64 seed = 1; seed <= 200; ++seed)
        {
            const auto sound = variation().randomize (category, seed);
            const double peak = variation().peakDb (sound);
            EXPECT_GE (peak, range.low) << "seed " << seed;
            EXPECT_LE (peak, range.high) << "seed " << seed;
            for (int row = 0; row < kNumPadSoundParams; ++row)
            {
                const auto& span = spans.rows[static_cast<size_t> (row)];
                const float value = sound[static_cast<size_t> (row)];
                if (row == kLevel)
                    continue;
                if (takesOptions (row))
                    EXPECT_NE (std::find (span.options.begin(), span.options.end(), static_cast<int> (value)),
                               span.options.end())
                        << kParamSpecs[row].id << " takes an option no " << category << " uses";
                else
                {
                    const float slack = (kParamSpecs[row].max - kParamSpecs[row].min) * 1.0e-5f;
                    EXPECT_GE (value, span.low - slack) << kParamSpecs[row].id;
                    EXPECT_LE (value, span.high + slack) << kParamSpecs[row].id;
                }
            }
            EXPECT_TRUE (seen.insert (std::vector<float> (sound.begin(), sound.end())).second)
                << "seed " << seed << " repeats an earlier sound";
        }
    }
}

TEST (Randomize, TheSameSeedGivesTheSameSoundAndAnUnknownCategoryDrawsFromTheWholeBank)
{
    EXPECT_EQ (variation().randomize ("Snare", 42), variation().randomize ("Snare", 42));
    EXPECT_NE (variation().randomize ("Snare", 42), variation().randomize ("Snare", 43));

    const auto range = variation().bankPeakRange();
    const double peak = variation().peakDb (variation().randomize ("Foley", 5));
    EXPECT_GE (peak, range.low);
    EXPECT_LE (peak, range.high);
}

TEST (Vary, ASmallStepStaysCloserThanALargeOneOnTheKnobsAndInTheSpectrum)
{
    const auto bank = buildFactoryBank();
    double knobs[3] = {}, spectrum[3] = {};
    int count = 0;
    for (size_t i = 0; i < bank.presets.size(); i += 12)
    {
        const auto& preset = bank.presets[i];
        const auto original = soundValuesOf (preset);
        const auto heard = measureHit (original);
        for (juce::int64 seed : { 11, 12 })
        {
            for (int amount = 0; amount < 3; ++amount)
            {
                const auto varied =
                    variation().vary (original, static_cast<VaryAmount> (amount), preset.category, seed);
                knobs[amount] += parameterDistance (original, varied);
                spectrum[amount] += spectrumDistance (heard, measureHit (varied));
            }
            ++count;
        }
    }
    ASSERT_GT (count, 20);
    EXPECT_GT (knobs[0], 0.0) << "a small step still moves the sound";
    EXPECT_LT (knobs[0], knobs[1]);
    EXPECT_LT (knobs[1], knobs[2]);
    EXPECT_LT (spectrum[0], spectrum[2]);
    EXPECT_LT (spectrum[0] * 2.0, spectrum[2]) << "small " << spectrum[0] / count << ", large " << spectrum[2] / count;
}

TEST (Vary, KeepsLayersThatAreOffTheStereoPlaceAndTheHitsPeak)
{
    auto sound = soundValuesOf (Preset {});
    sound[kNoiseLevel] = 0.0f; // the noise layer off
    sound[kBits] = 16.0f;      // no bit reduction
    sound[kPan] = -30.0f;
    sound[kLevel] = 40.0f; // room for the level to keep the peak
    const double before = variation().peakDb (sound);
    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        const auto varied = variation().vary (sound, VaryAmount::Large, "Kick", seed);
        EXPECT_EQ (varied[kNoiseLevel], 0.0f);
        EXPECT_EQ (varied[kBits], 16.0f);
        EXPECT_EQ (varied[kPan], -30.0f);
        EXPECT_NE (varied, sound);
        EXPECT_NEAR (variation().peakDb (varied), before, 0.1) << "seed " << seed;
    }
}

TEST (Randomize, LandsOnTheSelectedPadAsOneUndoStep)
{
    KavorexProcessor processor;
    processor.setKitMode (true);
    processor.selectPad (3);
    processor.history().clear();
    std::vector<float> before;
    for (int i = 0; i < kNumHostParams; ++i)
        before.push_back (plainOf (processor, i));
    const auto padName = processor.kit().padName (3);

    processor.randomizeSound ("Snare", 9);
    const auto expected = variation().randomize ("Snare", 9);
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        EXPECT_NEAR (plainOf (processor, padSoundParam (3, row)), expected[static_cast<size_t> (row)],
                     1.0e-5f * (kParamSpecs[row].max - kParamSpecs[row].min))
            << kParamSpecs[row].id;
        EXPECT_EQ (plainOf (processor, padSoundParam (0, row)), before[static_cast<size_t> (row)]) << "pad 1 untouched";
    }
    EXPECT_EQ (processor.kit().padName (3), "RANDOM SNARE");
    ASSERT_EQ (processor.history().undoCount(), 1u);
    EXPECT_EQ (processor.history().undoName(), "Randomize Snare onto Pad 4");

    processor.history().undo();
    for (int i = 0; i < kNumHostParams; ++i)
        EXPECT_EQ (plainOf (processor, i), before[static_cast<size_t> (i)]) << hostParamSpec (i).id;
    EXPECT_EQ (processor.kit().padName (3), padName);
}

TEST (Vary, MarksTheSoundEditedAsOneUndoStepThatComesBackExactly)
{
    KavorexProcessor processor;
    processor.history().clear();
    std::vector<float> before;
    for (int row = 0; row < kNumPadSoundParams; ++row)
        before.push_back (plainOf (processor, row));
    const auto name = processor.presets().getCurrentPresetName();

    processor.varySound (VaryAmount::Medium, 3);
    EXPECT_TRUE (processor.presets().soundEdited());
    EXPECT_EQ (processor.presets().getCurrentPresetName(), name) << "a varied sound keeps its name";
    ASSERT_EQ (processor.history().undoCount(), 1u);
    EXPECT_EQ (processor.history().undoName(), "Vary Sound");
    std::vector<float> after;
    for (int row = 0; row < kNumPadSoundParams; ++row)
        after.push_back (plainOf (processor, row));
    EXPECT_NE (after, before);

    processor.history().undo();
    for (int row = 0; row < kNumPadSoundParams; ++row)
        EXPECT_EQ (plainOf (processor, row), before[static_cast<size_t> (row)]) << kParamSpecs[row].id;
    EXPECT_FALSE (processor.presets().soundEdited());
    processor.history().redo();
    for (int row = 0; row < kNumPadSoundParams; ++row)
        EXPECT_EQ (plainOf (processor, row), after[static_cast<size_t> (row)]) << kParamSpecs[row].id;
}
} // namespace kavorex
