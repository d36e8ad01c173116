#include "plugin/KavorexProcessor.h"
#include "plugin/ParamLayout.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kavorex
{
// Saved projects and bank files refer to parameters by id and hosts by position:
// the list in the test data must only ever grow at the end, never change.
TEST (ParameterSet, IdsAndPositionsMatchTheFrozenList)
{
    std::ifstream list (KAVOREX_TEST_DATA "/param_ids.txt");
    ASSERT_TRUE (list.good());
    int index = 0;
    std::string id;
    int count = 0;
    while (list >> index >> id)
    {
        ASSERT_LT (index, kNumParams);
        EXPECT_EQ (kParamSpecs[index].index, index);
        EXPECT_EQ (id, kParamSpecs[index].id) << "index " << index;
        EXPECT_EQ (findParamIndex (id.c_str()), index);
        ++count;
    }
    EXPECT_EQ (count, kNumParams);
    EXPECT_EQ (findParamIndex ("noSuchParameter"), -1);
}

TEST (ParameterSet, HostLayoutFollowsTheTableInIndexOrder)
{
    KavorexProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), kNumHostParams); // the kit's pads follow (KitProcessorTest)
    for (int i = 0; i < kNumParams; ++i)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (kParamSpecs[i].id));
        EXPECT_EQ (ranged->getName (100), juce::String (kParamSpecs[i].name));
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().start, kParamSpecs[i].min) << kParamSpecs[i].id;
        EXPECT_FLOAT_EQ (ranged->getNormalisableRange().end, kParamSpecs[i].max) << kParamSpecs[i].id;
        // Through the normalised position and back, the default is exact.
        EXPECT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), kParamSpecs[i].defaultValue)
            << kParamSpecs[i].id;
    }
    EXPECT_EQ (params.getFirst()->getName (100), "Wave");
    EXPECT_EQ (params[kNumParams - 1]->getName (100), "Volume");
}

TEST (ParameterSet, SkewPutsTheCentreValueAtMidTravel)
{
    KavorexProcessor processor;
    for (const auto& spec : kParamSpecs)
    {
        auto* param = processor.parameters().getParameter (spec.id);
        if (spec.kind != ParamKind::Float)
            continue;
        const float middle = param->convertFrom0to1 (0.5f);
        const float expected = spec.skewCentre > 0.0f ? spec.skewCentre : (spec.min + spec.max) * 0.5f;
        EXPECT_NEAR (middle, expected, (spec.max - spec.min) * 1e-5f) << spec.id;
    }
    EXPECT_NEAR (processor.parameters().getParameter ("tonePitch")->convertFrom0to1 (0.5f), 160.0f, 0.01f);
}

TEST (ParameterSet, IntegerParametersOnlyTakeWholeNumbers)
{
    KavorexProcessor processor;
    for (const char* id : { "multiCount", "bits" })
    {
        auto* param = processor.parameters().getParameter (id);
        param->setValueNotifyingHost (param->convertTo0to1 (2.6f));
        const float plain = processor.parameters().getRawParameterValue (id)->load();
        EXPECT_EQ (plain, std::round (plain)) << id;
    }
}

struct TextCase
{
    const char* id;
    float value;
    const char* text;
};

class ValueText : public ::testing::TestWithParam<TextCase>
{};

TEST_P (ValueText, FormatsByUnit)
{
    const auto& c = GetParam();
    const int index = findParamIndex (c.id);
    ASSERT_GE (index, 0);
    EXPECT_EQ (formatParamValue (kParamSpecs[index], c.value), juce::String (c.text));
}

INSTANTIATE_TEST_SUITE_P (
    AllUnits, ValueText,
    ::testing::Values (TextCase { "tonePitch", 120.0f, "120 Hz" }, TextCase { "tonePitch", 3000.0f, "3.00 kHz" },
                       TextCase { "tonePitch", 999.6f, "1000 Hz" }, TextCase { "ampAttack", 0.5f, "0.5 ms" },
                       TextCase { "ampAttack", 150.0f, "150 ms" }, TextCase { "ampDecay", 1500.0f, "1.50 s" },
                       TextCase { "revDecay", 1.5f, "1.50 s" }, TextCase { "bendAmount", 12.0f, "+12.0 st" },
                       TextCase { "bendAmount", 0.0f, "0.0 st" }, TextCase { "bendAmount", -3.5f, "-3.5 st" },
                       TextCase { "noiseSweep", 1.0f, "+1.00 oct" }, TextCase { "noiseSweep", -6.0f, "-6.00 oct" },
                       TextCase { "eqLowGain", 6.0f, "+6.0 dB" }, TextCase { "masterVol", 0.0f, "0.0 dB" },
                       TextCase { "limCeiling", -0.3f, "-0.3 dB" }, TextCase { "level", 80.4f, "80%" },
                       TextCase { "toneOverRat", 1.5f, "1.50x" }, TextCase { "bits", 12.0f, "12 bit" },
                       TextCase { "compRatio", 3.0f, "3.0:1" }, TextCase { "eqB1Q", 1.0f, "1.00" },
                       TextCase { "multiCount", 3.0f, "3.00" }, TextCase { "pan", -50.0f, "L50" },
                       TextCase { "pan", 0.4f, "C" }, TextCase { "pan", -0.6f, "L1" },
                       TextCase { "pan", 100.0f, "R100" }));

TEST (ParameterSet, HostTextUsesTheUnitRules)
{
    KavorexProcessor processor;
    auto* pitch = processor.parameters().getParameter ("tonePitch");
    EXPECT_EQ (pitch->getText (pitch->convertTo0to1 (1500.0f), 100), "1.50 kHz");
    auto* wave = processor.parameters().getParameter ("toneWave");
    EXPECT_EQ (wave->getText (wave->convertTo0to1 (5.0f), 100), "Stepped");
    auto* eq = processor.parameters().getParameter ("eqOn");
    EXPECT_EQ (eq->getText (1.0f, 100), "On");
    auto* count = processor.parameters().getParameter ("multiCount");
    EXPECT_EQ (count->getText (count->convertTo0to1 (3.0f), 100), "3.00");
}
} // namespace kavorex
