#include "Preset.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kavorex
{
namespace
{
// The table's rows in the code-point order of their ids.
const std::array<int, kNumParams>& rowsInIdOrder()
{
    static const auto order = [] {
        std::array<int, kNumParams> rows {};
        for (int i = 0; i < kNumParams; ++i)
            rows[static_cast<size_t> (i)] = i;
        std::sort (rows.begin(), rows.end(),
                   [] (int a, int b) { return std::strcmp (kParamSpecs[a].id, kParamSpecs[b].id) < 0; });
        return rows;
    }();
    return order;
}

bool before (const std::pair<juce::String, float>& entry, const juce::String& id)
{
    return entry.first < id;
}
} // namespace

float& PresetValues::operator[] (const juce::String& id)
{
    const int row = findParamIndex (id.toRawUTF8());
    if (row >= 0)
    {
        if (! named[static_cast<size_t> (row)])
        {
            named.set (static_cast<size_t> (row));
            rows[static_cast<size_t> (row)] = 0.0f;
        }
        return rows[static_cast<size_t> (row)];
    }
    auto place = std::lower_bound (others.begin(), others.end(), id, before);
    if (place == others.end() || place->first != id)
        place = others.insert (place, { id, 0.0f });
    return place->second;
}

const float* PresetValues::findRow (int row) const noexcept
{
    return row >= 0 && row < kNumParams && named[static_cast<size_t> (row)] ? &rows[static_cast<size_t> (row)]
                                                                            : nullptr;
}

const float* PresetValues::find (const juce::String& id) const
{
    const int row = findParamIndex (id.toRawUTF8());
    if (row >= 0)
        return findRow (row);
    const auto place = std::lower_bound (others.begin(), others.end(), id, before);
    return place != others.end() && place->first == id ? &place->second : nullptr;
}

float PresetValues::at (const juce::String& id) const
{
    if (const auto* value = find (id))
        return *value;
    throw std::out_of_range ("the preset has no value " + id.toStdString());
}

std::vector<std::pair<juce::String, float>> PresetValues::inIdOrder() const
{
    std::vector<std::pair<juce::String, float>> known;
    for (int row : rowsInIdOrder())
        if (named[static_cast<size_t> (row)])
            known.emplace_back (kParamSpecs[row].id, rows[static_cast<size_t> (row)]);
    std::vector<std::pair<juce::String, float>> all;
    all.reserve (known.size() + others.size());
    std::merge (known.begin(), known.end(), others.begin(), others.end(), std::back_inserter (all),
                [] (const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

bool PresetValues::operator== (const PresetValues& other) const
{
    if (named != other.named || others != other.others)
        return false;
    for (int row = 0; row < kNumParams; ++row)
        if (named[static_cast<size_t> (row)]
            && rows[static_cast<size_t> (row)] != other.rows[static_cast<size_t> (row)])
            return false;
    return true;
}
} // namespace kavorex
