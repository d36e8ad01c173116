#include "ParamChangeFlags.h"

namespace kavorex
{
ParamChangeFlags::ParamChangeFlags (juce::AudioProcessorValueTreeState& stateToWatch)
    : state (stateToWatch), watches (static_cast<size_t> (kNumHostParams))
{
    for (int i = 0; i < kNumHostParams; ++i)
    {
        auto& watch = watches[static_cast<size_t> (i)];
        watch.marks = &pending;
        watch.group = groupOf (i);
        state.addParameterListener (hostParamSpec (i).id, &watch);
    }
}

ParamChangeFlags::~ParamChangeFlags()
{
    for (int i = 0; i < kNumHostParams; ++i)
        state.removeParameterListener (hostParamSpec (i).id, &watches[static_cast<size_t> (i)]);
}

uint32_t ParamChangeFlags::groupOf (int hostIndex) noexcept
{
    if (hostIndex >= kFirstPadSwitchParam)
        return kPadSwitches;
    if (hostIndex >= kFirstPadSoundParam)
        return 1u << padOfHostParam (hostIndex);
    return kOwnRows;
}
} // namespace kavorex
