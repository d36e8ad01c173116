// Loading a factory preset through the processor sets every sound parameter
// and leaves the master volume alone.

#include "../plugin/ProcessorTestUtils.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace kavorex
{
TEST (FactoryBank, LoadingSetsEverySoundParameterAndKeepsTheVolume)
{
    KavorexProcessor processor;
    auto& manager = processor.presets();
    ASSERT_EQ (manager.currentBankRef().name, "Factory");
    ASSERT_EQ (manager.currentBankRef().presets.size(), static_cast<size_t> (kNumFactoryPresets));
    setPlainValue (processor, "masterVol", -7.0f);

    for (int p = 0; p < kNumFactoryPresets; ++p)
    {
        const auto& record = kFactoryPresets[p];
        SCOPED_TRACE (record.name);
        float expected[kNumParams];
        for (int i = 0; i < kNumParams; ++i)
            expected[i] = kParamSpecs[i].defaultValue;
        for (const auto& o : record.overrides)
            expected[o.index] = o.value;

        // Move every sound parameter away from the value it should get.
        for (int i = 0; i < kMasterVol; ++i)
        {
            const auto& spec = kParamSpecs[i];
            setPlainValue (processor, spec.id, expected[i] == spec.max ? spec.min : spec.max);
        }
        manager.loadPreset (p);

        for (int i = 0; i < kMasterVol; ++i)
        {
            const auto& spec = kParamSpecs[i];
            const float actual = processor.parameters().getRawParameterValue (spec.id)->load();
            EXPECT_NEAR (actual, expected[i], 1.0e-4f * (spec.max - spec.min)) << spec.id;
        }
        EXPECT_NEAR (processor.parameters().getRawParameterValue ("masterVol")->load(), -7.0f, 1.0e-3f);
    }
}
} // namespace kavorex
