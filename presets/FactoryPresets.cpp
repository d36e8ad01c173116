#include "FactoryPresets.h"

#include "../params/ParamTable.h"

namespace kavorex
{
Bank buildFactoryBank()
{
    Bank bank;
    bank.name = "Factory";
    bank.readOnly = true;
    bank.presets.reserve (kNumFactoryPresets);
    for (const auto& record : kFactoryPresets)
    {
        float values[kNumParams];
        for (int i = 0; i < kNumParams; ++i)
            values[i] = kParamSpecs[i].defaultValue;
        for (const auto& o : record.overrides)
            values[o.index] = o.value;

        Preset preset { record.name, record.category, {} };
        for (int i = 0; i < kMasterVol; ++i)
            preset.values[kParamSpecs[i].id] = values[i];
        bank.presets.push_back (std::move (preset));
    }
    return bank;
}
} // namespace kavorex
