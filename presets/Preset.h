#pragma once

#include "../params/ParamTable.h"

#include <juce_core/juce_core.h>

#include <array>
#include <bitset>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kavorex
{
// A preset's values by parameter id, held compactly: one number per row of
// the parameter table with a mark for each row the preset names, and apart
// from them any id the table does not know (a bank file of a newer or foreign
// program), so that a bank written again holds what it was read with.
class PresetValues
{
public:
    PresetValues() = default;
    PresetValues (std::initializer_list<std::pair<juce::String, float>> values)
    {
        for (const auto& [id, value] : values)
            (*this)[id] = value;
    }

    // The value of the id, added at 0 when the preset does not name it yet.
    float& operator[] (const juce::String& id);
    // The value of the id or the row, or null when the preset does not name it.
    const float* find (const juce::String& id) const;
    const float* findRow (int row) const noexcept;
    // The value of a named id; throws std::out_of_range for another, as a map does.
    float at (const juce::String& id) const;
    size_t count (const juce::String& id) const { return find (id) != nullptr ? 1 : 0; }
    size_t size() const noexcept { return named.count() + others.size(); }
    bool empty() const noexcept { return size() == 0; }
    // Every id with its value, in the code-point order of the ids: the order
    // bank files list them in.
    std::vector<std::pair<juce::String, float>> inIdOrder() const;

    bool operator== (const PresetValues& other) const;
    bool operator!= (const PresetValues& other) const { return ! (*this == other); }

private:
    std::array<float, kNumParams> rows {};
    std::bitset<kNumParams> named;
    std::vector<std::pair<juce::String, float>> others; // in id order
};

// A sound: plain values of the parameters 0..96 by id (the master volume is
// never part of a preset).
struct Preset
{
    juce::String name;
    juce::String category;
    PresetValues values;
};

// A list of presets. Bank 0 is the read-only factory bank; every other bank is
// one ".kvbank" file in the data folder.
struct Bank
{
    juce::String name;
    juce::File file;
    bool readOnly = false;
    std::vector<Preset> presets;
};
} // namespace kavorex
