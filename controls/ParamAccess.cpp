#include "ParamAccess.h"

#include "../params/ParamTable.h"

namespace kavorex
{
namespace
{
juce::RangedAudioParameter* parameterAt (const juce::AudioProcessorValueTreeState& state, int index)
{
    if (index < 0 || index >= kNumParams)
        return nullptr;
    return state.getParameter (kParamSpecs[index].id);
}
} // namespace

namespace ParamAccess
{
float raw (const juce::AudioProcessorValueTreeState& state, int index)
{
    if (index < 0 || index >= kNumParams)
        return 0.0f;
    if (const auto* value = state.getRawParameterValue (kParamSpecs[index].id))
        return value->load();
    return kParamSpecs[index].defaultValue;
}

void set (juce::AudioProcessorValueTreeState& state, int index, float v)
{
    if (auto* p = parameterAt (state, index))
        p->setValueNotifyingHost (p->convertTo0to1 (v));
}

void beginGesture (juce::AudioProcessorValueTreeState& state, int index)
{
    if (auto* p = parameterAt (state, index))
        p->beginChangeGesture();
}

void endGesture (juce::AudioProcessorValueTreeState& state, int index)
{
    if (auto* p = parameterAt (state, index))
        p->endChangeGesture();
}

void setAsGesture (juce::AudioProcessorValueTreeState& state, int index, float v)
{
    beginGesture (state, index);
    set (state, index, v);
    endGesture (state, index);
}
} // namespace ParamAccess
} // namespace kavorex
