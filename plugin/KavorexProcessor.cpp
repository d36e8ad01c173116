#include "KavorexProcessor.h"

#include "../io/Settings.h"

#include <algorithm>

KavorexProcessor::KavorexProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "KAVOREX", createLayout()), presetManager (valueTreeState)
{
    for (int i = 0; i < kNumParams; ++i)
    {
        paramValuePtrs[i] = valueTreeState.getRawParameterValue (kParamSpecs[i].id);
        pendingValues[i] = kParamSpecs[i].defaultValue;
    }
    windowScalePercent.store (loadWindowScale());
    presetManager.loadPreset (0); // a new instance starts with the first factory preset
}

KavorexProcessor::~KavorexProcessor() = default;

const juce::String KavorexProcessor::getName() const
{
    return "Kavorex";
}
void KavorexProcessor::releaseResources() {}
bool KavorexProcessor::supportsDoublePrecisionProcessing() const
{
    return false;
}
bool KavorexProcessor::canAddBus (bool) const
{
    return false;
}
bool KavorexProcessor::canRemoveBus (bool) const
{
    return false;
}
double KavorexProcessor::getTailLengthSeconds() const
{
    return 3.0;
}
bool KavorexProcessor::acceptsMidi() const
{
    return true;
}
bool KavorexProcessor::producesMidi() const
{
    return false;
}
bool KavorexProcessor::isMidiEffect() const
{
    return false;
}
void KavorexProcessor::reset() {}

bool KavorexProcessor::hasEditor() const
{
    return true;
}

void KavorexProcessor::setEngineMode (int mode) noexcept
{
    settings.engineMode.store (std::clamp (mode, 0, EngineSettings::kEngineModes - 1));
}

void KavorexProcessor::setPolyphony (int voices) noexcept
{
    settings.polyphony.store (std::clamp (voices, EngineSettings::kMinPolyphony, EngineSettings::kMaxPolyphony));
}

void KavorexProcessor::setBendRange (int semitones) noexcept
{
    settings.bendRange.store (std::clamp (semitones, EngineSettings::kMinBendRange, EngineSettings::kMaxBendRange));
}

bool KavorexProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    return output == juce::AudioChannelSet::stereo() || output == juce::AudioChannelSet::mono();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KavorexProcessor();
}
