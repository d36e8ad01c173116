#pragma once

#include "KitFile.h"
#include "Preset.h"

namespace kavorex
{
// The built-in kits, each assembled from sounds of the factory bank (by name)
// on the drum map, under names of their own.
struct FactoryKitRecord
{
    const char* name;
    const char* style;
    const char* sounds[kNumPads];
};

constexpr int kNumFactoryKits = 13;
extern const FactoryKitRecord kFactoryKits[kNumFactoryKits];

// The kit of a record: each pad holds its sound's values from the factory
// bank and its name, on the drum map.
KitData makeFactoryKit (const FactoryKitRecord& record, const Bank& factoryBank);

// Index of the factory kit with this name (in any case), or -1.
int findFactoryKit (const juce::String& name);
} // namespace kavorex
