// The stated properties of the factory table, checked on the plain data.

#include "params/ParamTable.h"
#include "presets/FactoryPresetTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <set>
#include <string>

namespace kavorex
{
namespace
{
// Every parameter's value in one record: the defaults, then the overrides.
struct Values
{
    float v[kNumParams];
    explicit Values (const FactoryPresetRecord& record)
    {
        for (int i = 0; i < kNumParams; ++i)
            v[i] = kParamSpecs[i].defaultValue;
        for (const auto& o : record.overrides)
            v[o.index] = o.value;
    }
    float operator[] (int index) const { return v[index]; }
};

bool overrides (const FactoryPresetRecord& record, int index)
{
    for (const auto& o : record.overrides)
        if (o.index == index)
            return true;
    return false;
}

bool reverbOn (const FactoryPresetRecord& record)
{
    return Values (record)[kRevOn] > 0.5f;
}
} // namespace

TEST (FactoryTable, CategoriesInOrderWithTheirCounts)
{
    const struct
    {
        const char* name;
        int count;
    } expected[] = {
        { "Kick", 25 }, { "Tom", 52 }, { "Snare", 56 }, { "Hat", 24 }, { "Clap", 17 }, { "FX", 59 }, { "Synth", 43 },
    };
    int at = 0;
    for (const auto& category : expected)
        for (int i = 0; i < category.count; ++i, ++at)
            ASSERT_STREQ (kFactoryPresets[at].category, category.name) << "record " << at + 1;
    EXPECT_EQ (at, kNumFactoryPresets);
    EXPECT_STREQ (kFactoryPresets[0].name, "SDS-V KICK");
    EXPECT_STREQ (kFactoryPresets[kNumFactoryPresets - 1].name, "FUNK BASS");
}

TEST (FactoryTable, NamesAreUniqueAndInCapitals)
{
    std::set<std::string> names;
    for (const auto& record : kFactoryPresets)
    {
        EXPECT_TRUE (names.insert (record.name).second) << record.name;
        for (const char* c = record.name; *c != 0; ++c)
            EXPECT_FALSE (std::islower (static_cast<unsigned char> (*c))) << record.name;
    }
}

TEST (FactoryTable, OverridesAreSortedWholeAndInRange)
{
    const std::set<int> neverOverridden { kPan, kEqOn, kLimOn, kLimCeiling, kMasterVol };
    for (const auto& record : kFactoryPresets)
    {
        SCOPED_TRACE (record.name);
        EXPECT_GE (record.overrides.size(), 10);
        EXPECT_LE (record.overrides.size(), 59);
        int previous = -1;
        for (const auto& o : record.overrides)
        {
            EXPECT_GT (o.index, previous) << "sorted, each index once";
            previous = o.index;
            ASSERT_GE (o.index, 0);
            ASSERT_LT (o.index, kMasterVol);
            EXPECT_EQ (neverOverridden.count (o.index), 0u) << kParamSpecs[o.index].id;
            const auto& spec = kParamSpecs[o.index];
            EXPECT_GE (o.value, spec.min) << spec.id;
            EXPECT_LE (o.value, spec.max) << spec.id;
            if (spec.kind != ParamKind::Float)
                EXPECT_EQ (o.value, std::floor (o.value)) << spec.id;
        }
    }
}

TEST (FactoryTable, ReverbIsSwitchedOffOrSetUp)
{
    int off = 0, offLast = 0, on = 0;
    for (const auto& record : kFactoryPresets)
    {
        SCOPED_TRACE (record.name);
        if (reverbOn (record))
        {
            ++on;
            EXPECT_TRUE (overrides (record, kRevType)) << "a reverb sound states its type";
            continue;
        }
        ASSERT_TRUE (overrides (record, kRevOn));
        ++off;
        const auto* last = record.overrides.end() - 1;
        if (last->index == kRevOn)
            ++offLast;
        // After "off" only filter and colour values, kept ready for switching it on.
        for (const auto& o : record.overrides)
            if (o.index > kRevOn)
                EXPECT_TRUE (o.index == kRevLowCut || o.index == kRevHighCut || o.index == kRevColor)
                    << kParamSpecs[o.index].id;
    }
    EXPECT_EQ (off, 188);
    EXPECT_EQ (offLast, 185);
    EXPECT_EQ (on, 88);
}

TEST (FactoryTable, EffectSettingsOnlyWhereTheEffectIsUsed)
{
    for (const auto& record : kFactoryPresets)
    {
        SCOPED_TRACE (record.name);
        const Values v (record);
        for (const auto& o : record.overrides)
        {
            if (o.index >= kCompThresh && o.index <= kCompMix)
                EXPECT_GT (v[kCompOn], 0.5f) << "compressor settings with the compressor off";
            if (o.index >= kEqLcFreq && o.index <= kEqPos)
            {
                const bool shaped = v[kEqLcSlope] > 0.5f || v[kEqHcSlope] > 0.5f || v[kEqLowGain] != 0.0f
                                    || v[kEqB1Gain] != 0.0f || v[kEqB2Gain] != 0.0f || v[kEqB3Gain] != 0.0f
                                    || v[kEqB4Gain] != 0.0f || v[kEqHighGain] != 0.0f;
                EXPECT_TRUE (shaped) << "equalizer settings on a flat equalizer";
            }
        }
    }
}

TEST (FactoryTable, TheWholeEngineIsUsed)
{
    // Each choice of these parameters is the sound of at least one preset.
    const struct
    {
        int index;
        int choices;
        int first;
    } coverage[] = {
        { kToneWave, 6, 0 }, { kClickType, 3, 0 }, { kNoiseType, 7, 0 }, { kNoiseFilter, 4, 0 }, { kMultiTarget, 2, 0 },
        { kAmpMode, 2, 0 },  { kFiltType, 3, 1 },  { kRevType, 7, 0 },   { kCompOn, 1, 1 },
    };
    for (const auto& c : coverage)
    {
        std::set<int> seen;
        for (const auto& record : kFactoryPresets)
        {
            const Values v (record);
            if (c.index == kRevType && v[kRevOn] < 0.5f)
                continue;
            if (c.index == kMultiTarget && v[kMultiCount] < 1.5f)
                continue;
            seen.insert (static_cast<int> (v[c.index]));
        }
        for (int choice = c.first; choice < c.first + c.choices; ++choice)
            EXPECT_EQ (seen.count (choice), 1u) << kParamSpecs[c.index].id << " " << choice;
    }
}

TEST (FactoryTable, SynthSoundsFollowTheKeyboard)
{
    for (const auto& record : kFactoryPresets)
        if (std::string (record.category) == "Synth")
            EXPECT_EQ (Values (record)[kToneTrack], 100.0f) << record.name;
}

TEST (FactoryTable, FirstRecordIsExactlyTheClassicKick)
{
    const FactoryOverride expected[] = {
        { kTonePitch, 40 },  { kToneShape, 30 },     { kToneLevel, 90 },   { kBendAmount, 18 },   { kBendTime, 320 },
        { kBendCurve, 75 },  { kClickLevel, 85 },    { kClickTone, 4500 }, { kClickDecay, 2.5f }, { kNoiseLevel, 55 },
        { kNoiseFilter, 3 }, { kNoiseCutoff, 2500 }, { kNoiseDecay, 35 },  { kAmpDecay, 360 },    { kAmpCurve, 60 },
        { kDrive, 15 },      { kLevel, 81.4f },      { kRevOn, 0 },
    };
    const auto& record = kFactoryPresets[0];
    ASSERT_EQ (record.overrides.size(), static_cast<int> (std::size (expected)));
    int i = 0;
    for (const auto& o : record.overrides)
    {
        EXPECT_EQ (o.index, expected[i].index);
        EXPECT_EQ (o.value, expected[i].value);
        ++i;
    }
}
} // namespace kavorex
