#pragma once

// The factory bank as plain constant data, without any framework: the plug-in
// expands it into a Bank (FactoryPresets.h), the bank report and the table
// tests read it directly.

#include <initializer_list>

namespace kavorex
{
// One parameter value that differs from its default.
struct FactoryOverride
{
    int index;
    float value;
};

// The overrides of one record, kept inline so the whole table is constant data.
class FactoryOverrideList
{
public:
    static constexpr int kMaxOverrides = 59;

    constexpr FactoryOverrideList (std::initializer_list<FactoryOverride> list) : items {}, count (0)
    {
        for (const auto& o : list)
            if (count < kMaxOverrides)
                items[count++] = o;
    }

    constexpr const FactoryOverride* begin() const { return items; }
    constexpr const FactoryOverride* end() const { return items + count; }
    constexpr int size() const { return count; }

private:
    FactoryOverride items[kMaxOverrides];
    int count;
};

struct FactoryPresetRecord
{
    const char* name;
    const char* category;
    FactoryOverrideList overrides;
};

constexpr int kNumFactoryPresets = 276;

extern const FactoryPresetRecord kFactoryPresets[kNumFactoryPresets];
} // namespace kavorex
