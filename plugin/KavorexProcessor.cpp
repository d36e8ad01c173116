#include "KavorexProcessor.h"

#include "../io/Settings.h"

#include <algorithm>

namespace kavorex
{
// The main stereo output, then (in the plug-ins) Out 2 .. Out 16, disabled
// until the host asks for them, so that a host first shows a plain stereo
// instrument. The standalone program plays Main only.
juce::AudioProcessor::BusesProperties KavorexProcessor::outputsOfThisFormat()
{
    const auto stereo = juce::AudioChannelSet::stereo();
    auto buses = BusesProperties().withOutput ("Output", stereo, true);
    if (juce::PluginHostType::getPluginLoadedAs() != wrapperType_Standalone)
        for (int output = 2; output <= kNumOutputs; ++output)
            buses = buses.withOutput ("Out " + juce::String (output), stereo, false);
    return buses;
}

KavorexProcessor::KavorexProcessor()
    : AudioProcessor (outputsOfThisFormat()), valueTreeState (*this, nullptr, "KAVOREX", createLayout()),
      paramChanges (valueTreeState), latencyReport (*this, valueTreeState), presetManager (valueTreeState)
{
    for (int i = 0; i < kNumHostParams; ++i)
        paramValuePtrs[i] = valueTreeState.getRawParameterValue (hostParamSpec (i).id);
    for (int i = 0; i < kNumParams; ++i)
        pendingValues[i] = kParamSpecs[i].defaultValue;
    std::fill (std::begin (auxFirstChannel), std::end (auxFirstChannel), -1);
    kitSettings.setSeparateOutputsByDefault (! hasSeparateOutputsSetting());
    presetManager.setPadSoundLoadedCallback ([this] (int pad, const PadSource& source) {
        kitSettings.setPadName (pad, source.preset);
        kitSettings.setPadSource (pad, source);
    });
    presetManager.setEditRunner ([this] (const juce::String& name, const std::function<void()>& load) {
        const EditHistory::ScopedEdit edit (editHistory, name);
        load();
    });
    windowScalePercent.store (loadWindowScale());
    // A new instance starts with the first factory preset, which is not an edit.
    const EditHistory::ScopedIgnore notAnEdit (editHistory);
    presetManager.loadPreset (0);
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
    if (output != juce::AudioChannelSet::stereo() && output != juce::AudioChannelSet::mono())
        return false;
    for (int bus = 1; bus < layouts.outputBuses.size(); ++bus)
    {
        const auto& set = layouts.outputBuses.getReference (bus);
        if (! set.isDisabled() && set != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

void KavorexProcessor::setKitMode (bool on)
{
    if (on && ! kitSettings.kitMode() && kitSettings.padName (0) == defaultPadName (0))
    {
        const bool fromBank = presetManager.currentPreset() >= 0;
        kitSettings.setPadName (0, presetManager.getCurrentPresetName());
        kitSettings.setPadSource (0,
                                  { fromBank ? presetManager.currentBankRef().name : juce::String(),
                                    presetManager.getCurrentPresetName(), presetManager.getCurrentPresetCategory() });
    }
    kitSettings.setKitMode (on);
    updateSoundTarget();
}

void KavorexProcessor::selectPad (int pad)
{
    kitSettings.selectPad (pad);
    updateSoundTarget();
}

void KavorexProcessor::updateSoundTarget()
{
    presetManager.setSoundTarget (kitSettings.kitMode() ? kitSettings.selectedPad() : -1);
}
} // namespace kavorex
