// Kits as files hold them: taking the processor's kit out and putting one in.

#include "KavorexProcessor.h"

#include "../presets/FactoryKits.h"

namespace kavorex
{
namespace
{
float valueOrDefault (const std::map<juce::String, float>& values, int row)
{
    const auto found = values.find (kParamSpecs[row].id);
    // A file may hold anything: a wild value is held to the range here.
    return clampParamValue (row, found != values.end() ? found->second : kParamSpecs[row].defaultValue);
}
} // namespace

KitData KavorexProcessor::currentKit() const
{
    auto plain = [this] (int hostIndex) {
        return valueTreeState.getRawParameterValue (hostParamSpec (hostIndex).id)->load();
    };
    KitData kit;
    kit.name = kitSettings.kitName();
    if (kitSettings.separateOutputs() != kitSettings.separateOutputsByDefault())
        kit.separateOutputs = kitSettings.separateOutputs();
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        auto& data = kit.pads[static_cast<size_t> (pad)];
        data.name = kitSettings.padName (pad);
        data.settings = kitSettings.pad (pad);
        data.settings.mute = plain (padMuteParam (pad)) > 0.5f;
        data.settings.solo = plain (padSoloParam (pad)) > 0.5f;
        data.settings.send = plain (padSendParam (pad));
        data.settings.tune = juce::roundToInt (plain (padTuneParam (pad)));
        data.source = kitSettings.padSource (pad);
        for (int row = 0; row < kNumPadSoundParams; ++row)
            data.values[kParamSpecs[row].id] = plain (padSoundParam (pad, row));
    }
    for (int row = kNumPadSoundParams; row < kNumParams; ++row)
        kit.master[kParamSpecs[row].id] = plain (row);
    return kit;
}

void KavorexProcessor::setAsEdit (int hostIndex, float plain)
{
    if (auto* param = valueTreeState.getParameter (hostParamSpec (hostIndex).id))
    {
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (plain));
        param->endChangeGesture();
    }
}

void KavorexProcessor::setPadMix (int pad, const PadSettings& mix)
{
    const PadSettings held = mix.clamped();
    setAsEdit (padSendParam (pad), held.send);
    setAsEdit (padTuneParam (pad), static_cast<float> (held.tune));
}

void KavorexProcessor::loadKit (const KitData& kit)
{
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto& data = kit.pads[static_cast<size_t> (pad)];
        for (int row = 0; row < kNumPadSoundParams; ++row)
            setAsEdit (padSoundParam (pad, row), valueOrDefault (data.values, row));
        setAsEdit (padMuteParam (pad), data.settings.mute ? 1.0f : 0.0f);
        setAsEdit (padSoloParam (pad), data.settings.solo ? 1.0f : 0.0f);
        setPadMix (pad, data.settings);
        kitSettings.setPad (pad, data.settings);
        kitSettings.setPadName (pad, data.name);
        kitSettings.setPadSource (pad, data.source);
    }
    for (int row = kNumPadSoundParams; row < kNumParams; ++row)
        setAsEdit (row, valueOrDefault (kit.master, row));
    kitSettings.setKitName (kit.name);
    kitSettings.setSeparateOutputs (kit.separateOutputs.value_or (kitSettings.separateOutputsByDefault()));
    kitSettings.setKitMode (true);
    updateSoundTarget();
}

bool KavorexProcessor::loadKitFile (const juce::File& file, juce::String& error)
{
    const auto kit = readKitFile (file, error);
    if (! kit)
        return false;
    loadKit (*kit);
    if (kitSettings.kitName().isEmpty())
        kitSettings.setKitName (file.getFileNameWithoutExtension());
    setKitOrigin ({ -1, file });
    return true;
}

bool KavorexProcessor::saveKitFile (const juce::File& file)
{
    auto kit = currentKit();
    if (kit.name.isEmpty())
        kit.name = file.getFileNameWithoutExtension();
    if (! file.getParentDirectory().createDirectory() || ! writeKitFile (kit, file))
        return false;
    kitSettings.setKitName (kit.name);
    return true;
}

void KavorexProcessor::loadFactoryKit (int index)
{
    if (index >= 0 && index < kNumFactoryKits && ! presetManager.banks().empty())
    {
        loadKit (makeFactoryKit (kFactoryKits[index], presetManager.banks().front()));
        setKitOrigin ({ index, {} });
    }
}

void KavorexProcessor::setKitOrigin (const KitOrigin& newOrigin)
{
    origin = newOrigin;
    originKitName = kitSettings.kitName();
}

std::optional<KavorexProcessor::KitOrigin> KavorexProcessor::kitOrigin() const
{
    if (originKitName != kitSettings.kitName())
        return std::nullopt;
    return origin;
}

juce::File KavorexProcessor::kitsFolder()
{
    return PresetManager::getDataFolder().getChildFile ("Kits");
}

KitPadData KavorexProcessor::padContents (int pad) const
{
    pad = juce::jlimit (0, kNumPads - 1, pad);
    KitPadData contents;
    contents.name = kitSettings.padName (pad);
    contents.settings = kitSettings.pad (pad);
    contents.source = kitSettings.padSource (pad);
    auto plain = [this] (int hostIndex) {
        return valueTreeState.getRawParameterValue (hostParamSpec (hostIndex).id)->load();
    };
    contents.settings.send = plain (padSendParam (pad));
    contents.settings.tune = juce::roundToInt (plain (padTuneParam (pad)));
    for (int row = 0; row < kNumPadSoundParams; ++row)
        contents.values[kParamSpecs[row].id] =
            valueTreeState.getRawParameterValue (hostParamSpec (padSoundParam (pad, row)).id)->load();
    return contents;
}

void KavorexProcessor::setPadContents (int pad, const KitPadData& contents)
{
    pad = juce::jlimit (0, kNumPads - 1, pad);
    for (int row = 0; row < kNumPadSoundParams; ++row)
        setAsEdit (padSoundParam (pad, row), valueOrDefault (contents.values, row));
    setPadMix (pad, contents.settings);
    kitSettings.setPadName (pad, contents.name);
    kitSettings.setPadSource (pad, contents.source);
}

void KavorexProcessor::swapPads (int a, int b)
{
    const auto first = padContents (a), second = padContents (b);
    setPadContents (a, second);
    setPadContents (b, first);
}

void KavorexProcessor::initPad (int pad)
{
    KitPadData blank;
    blank.name = defaultPadName (juce::jlimit (0, kNumPads - 1, pad));
    setPadContents (pad, blank);
}

void KavorexProcessor::loadSoundOntoPad (int pad, int presetIndex, bool withEffects)
{
    presetManager.setSoundTarget (pad);
    presetManager.loadPreset (presetIndex, withEffects);
    updateSoundTarget();
}

int KavorexProcessor::soundPreset() const
{
    if (! kitSettings.kitMode())
        return presetManager.currentPreset();
    const int pad = kitSettings.selectedPad();
    const PadSource& source = kitSettings.padSource (pad);
    const auto& bank = presetManager.currentBankRef();
    // A pad that knows nothing of its sound (a kit or state from before pads
    // kept it) is taken to hold the bank's preset of its name.
    const bool known = ! source.isEmpty();
    if (known && source.bank != bank.name)
        return -1;
    const auto& wanted = known ? source.preset : kitSettings.padName (pad);
    const auto& presets = bank.presets;
    auto holds = [&] (int i) {
        return i >= 0 && i < static_cast<int> (presets.size()) && presets[(size_t) i].name == wanted;
    };
    if (holds (presetManager.currentPreset())) // a bank may repeat a name: the one last loaded first
        return presetManager.currentPreset();
    for (int i = 0; i < static_cast<int> (presets.size()); ++i)
        if (holds (i))
            return i;
    return -1;
}

juce::String KavorexProcessor::soundCategory() const
{
    if (! kitSettings.kitMode())
        return presetManager.getCurrentPresetCategory();
    const auto& category = kitSettings.padSource (kitSettings.selectedPad()).category;
    if (category.isNotEmpty())
        return category;
    const int preset = soundPreset();
    if (preset >= 0)
        return presetManager.currentBankRef().presets[(size_t) preset].category;
    return "Kick"; // a pad at the defaults holds the INIT sound, which is a kick
}

void KavorexProcessor::stepSound (int delta)
{
    if (! kitSettings.kitMode())
    {
        presetManager.stepPreset (delta);
        return;
    }
    updateSoundTarget();
    const int next = presetManager.stepTarget (soundPreset(), delta);
    if (next >= 0)
        presetManager.loadPreset (next);
}

bool KavorexProcessor::isOutputEnabled (int output) const
{
    if (output == 0)
        return true;
    const auto* bus = getBus (false, output);
    return bus != nullptr && bus->isEnabled() && padsUseTheirOutputs();
}
} // namespace kavorex
