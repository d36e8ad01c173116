#include "PadParams.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavorex
{
namespace
{
// The specs after the table's rows, built once. The ids and names are stored
// before any row points at them, so their characters never move.
struct PadParamTable
{
    std::vector<std::string> ids, names;
    std::vector<ParamSpec> specs;
    std::unordered_map<std::string_view, int> indexOfId; // views of the table's and the strings above

    PadParamTable()
    {
        constexpr int extraCount = kNumHostParams - kNumParams;
        ids.reserve (extraCount);
        names.reserve (extraCount);
        for (int pad = 1; pad < kNumPads; ++pad)
            for (int row = 0; row < kNumPadSoundParams; ++row)
                addName (pad, kParamSpecs[row].id, kParamSpecs[row].name);
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            addName (pad, "mute", "Mute");
            addName (pad, "solo", "Solo");
        }
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            addName (pad, "send", "Send");
            addName (pad, "tune", "Tune");
        }

        constexpr float kTuneRange = static_cast<float> (kMaxPadTune);
        specs.reserve (extraCount);
        for (int i = 0; i < extraCount; ++i)
        {
            const int hostIndex = kNumParams + i;
            ParamSpec spec { -1, nullptr, nullptr, ParamKind::Bool, 0.0f, 1.0f, 0.0f, 0.0f, "", "" };
            if (hostIndex < kFirstPadSwitchParam)
                spec = kParamSpecs[(hostIndex - kFirstPadSoundParam) % kNumPadSoundParams];
            else if (hostIndex >= kFirstPadMixParam && (hostIndex - kFirstPadMixParam) % 2 == 0)
                spec = { -1, nullptr, nullptr, ParamKind::Float, 0.0f, kMaxPadSend, kMaxPadSend, 0.0f, "%", "" };
            else if (hostIndex >= kFirstPadMixParam)
                spec = { -1, nullptr, nullptr, ParamKind::Int, -kTuneRange, kTuneRange, 0.0f, 0.0f, "st", "" };
            spec.id = ids[static_cast<size_t> (i)].c_str();
            spec.name = names[static_cast<size_t> (i)].c_str();
            specs.push_back (spec);
        }

        for (int i = 0; i < kNumParams; ++i)
            indexOfId.emplace (kParamSpecs[i].id, i);
        for (int i = 0; i < extraCount; ++i)
            indexOfId.emplace (std::string_view (ids[static_cast<size_t> (i)]), kNumParams + i);
    }

    void addName (int pad, const char* id, const char* name)
    {
        const std::string number = std::to_string (pad + 1);
        ids.push_back ("p" + number + "_" + id);
        names.push_back ("P" + number + " " + name);
    }
};

const PadParamTable& padParamTable()
{
    static const PadParamTable table;
    return table;
}
} // namespace

const ParamSpec& hostParamSpec (int hostIndex)
{
    hostIndex = std::clamp (hostIndex, 0, kNumHostParams - 1);
    if (hostIndex < kNumParams)
        return kParamSpecs[hostIndex];
    return padParamTable().specs[static_cast<size_t> (hostIndex - kNumParams)];
}

int padOfHostParam (int hostIndex) noexcept
{
    if (hostIndex < 0 || hostIndex >= kNumHostParams)
        return -1;
    if (hostIndex < kNumPadSoundParams)
        return 0;
    if (hostIndex < kFirstPadSoundParam)
        return -1;
    if (hostIndex < kFirstPadSwitchParam)
        return 1 + (hostIndex - kFirstPadSoundParam) / kNumPadSoundParams;
    if (hostIndex < kFirstPadMixParam)
        return (hostIndex - kFirstPadSwitchParam) / 2;
    return (hostIndex - kFirstPadMixParam) / 2;
}

int findHostParamIndex (const char* id)
{
    if (id == nullptr)
        return -1;
    const auto& map = padParamTable().indexOfId;
    const auto found = map.find (std::string_view (id));
    return found == map.end() ? -1 : found->second;
}
} // namespace kavorex
