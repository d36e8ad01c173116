// Host programs (the presets of the current bank) and the plug-in state: every
// parameter, the preset selection, the three engine settings and the kit.

#include "KavorexProcessor.h"
#include "KitStateTree.h"
#include "../io/NameText.h"
#include "../io/NumberText.h"
#include "../io/SafeXml.h"
#include "../io/XmlPrecheck.h"

#include <limits>

namespace kavorex
{
int KavorexProcessor::getNumPrograms()
{
    return juce::jmax (1, static_cast<int> (presetManager.currentBankRef().presets.size()));
}

int KavorexProcessor::getCurrentProgram()
{
    return juce::jmax (0, presetManager.currentPreset());
}

// In kit mode a program loads onto the selected pad.
// The host's program change is not an edit of the user's: it makes no undo step.
void KavorexProcessor::setCurrentProgram (int index)
{
    const EditHistory::ScopedIgnore notAnEdit (editHistory);
    if (index != presetManager.currentPreset())
        presetManager.loadPreset (index);
    hostValues.announceAll();
}

const juce::String KavorexProcessor::getProgramName (int index)
{
    const auto& presets = presetManager.currentBankRef().presets;
    return index >= 0 && index < static_cast<int> (presets.size()) ? presets[static_cast<size_t> (index)].name
                                                                   : juce::String ("INIT");
}

void KavorexProcessor::changeProgramName (int, const juce::String&) {}

void KavorexProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = valueTreeState.copyState();
    dropDefaultPadValues (state);
    state.setProperty ("version", "1.0", nullptr);
    state.setProperty ("bank", presetManager.currentBankRef().name, nullptr);
    state.setProperty ("preset", presetManager.currentPreset(), nullptr);
    state.setProperty ("presetName", presetManager.getCurrentPresetName(), nullptr);
    state.setProperty ("filter", presetManager.filter(), nullptr);
    state.setProperty ("engineMode", settings.engineMode.load(), nullptr);
    state.setProperty ("polyphony", settings.polyphony.load(), nullptr);
    state.setProperty ("bendRange", settings.bendRange.load(), nullptr);
    if (! kitSettings.isDefault())
        state.appendChild (kitToTree (kitSettings), nullptr);
    if (auto controllers = learnedControllers.toTree(); controllers.isValid())
        state.appendChild (controllers, nullptr);
    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

namespace
{
const juce::Identifier kIdKey { "id" }, kValueKey { "value" };

// The library's binary state wrapper is a magic number, a little-endian text
// length and the text; getXmlFromBinary parses the smaller of that length and
// the bytes that follow. Exactly those bytes are checked here.
bool stateTextIsSafeToParse (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return true; // nothing the parser would see
    if (sizeInBytes > kMaxStateBytes + 8)
        return false;
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto length = static_cast<int> (juce::ByteOrder::littleEndianInt (bytes + 4));
    if (length <= 0)
        return true;
    const int parsed = juce::jmin (sizeInBytes - 8, length);
    return xmlIsSafeToParse (reinterpret_cast<const char*> (bytes + 8), static_cast<size_t> (parsed));
}

// The tree's numbers as text, read without the library's number code (which
// overflows on a long digit string or exponent).
juce::String propertyText (const juce::ValueTree& tree, const char* key)
{
    return tree.getProperty (key).toString();
}

// XML allows an attribute once in an element, but the library's parser takes a
// repeated one, and the tree then holds both: it reads the first and writes the
// last. Only the first is kept, the one the restore reads.
void keepFirstOfEachProperty (juce::ValueTree& tree)
{
    juce::NamedValueSet first;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! first.contains (name))
            first.set (name, tree.getProperty (name));
    if (first.size() == tree.getNumProperties())
        return;
    tree.removeAllProperties (nullptr);
    for (const auto& property : first)
        tree.setProperty (property.name, property.value, nullptr);
}

void keepFirstOfEachAttribute (juce::ValueTree& tree)
{
    keepFirstOfEachProperty (tree);
    for (auto child : tree)
        keepFirstOfEachProperty (child);
}

int settingFromState (const juce::ValueTree& tree, const char* key, int low, int high, int fallback)
{
    if (! tree.hasProperty (key))
        return fallback;
    return parseClampedInt (propertyText (tree, key).toStdString(), low, high, fallback);
}
} // namespace

// Every parameter value of a restored tree becomes a finite number: a NaN, an
// infinity, an exponent beyond any double or text is held to the parameter's
// default (a finite number beyond the float range is held at its edge), so that
// nothing non-finite reaches a parameter or is written into a later state.
void KavorexProcessor::sanitiseParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        auto* param = hostParameter (hostIndexOf (child));
        if (param == nullptr || ! child.hasProperty (kValueKey))
            continue;
        const auto value = parseFloatValue (child.getProperty (kValueKey).toString().toStdString());
        const float plain = value ? *value : param->convertFrom0to1 (param->getDefaultValue());
        child.setProperty (kValueKey, static_cast<double> (plain), nullptr);
    }
}

void KavorexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (! stateTextIsSafeToParse (data, sizeInBytes))
        return;
    // A restored state is a new starting point: the steps before it no longer apply.
    const EditHistory::ScopedIgnore notAnEdit (editHistory);
    if (juce::MessageManager::existsAndIsCurrentThread())
        editHistory.clear();

    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName (valueTreeState.state.getType()))
        return;

    auto tree = juce::ValueTree::fromXml (*xml);
    keepFirstOfEachAttribute (tree);
    const auto kitTree = tree.getChildWithName (kKitTreeType);
    const auto controllersTree = tree.getChildWithName (MidiLearn::kTreeType);
    tree.removeChild (kitTree, nullptr); // the parameter state holds parameters only
    tree.removeChild (controllersTree, nullptr);
    sanitiseParameterValues (tree);
    using S = EngineSettings;
    settings.engineMode.store (settingFromState (tree, "engineMode", 0, S::kEngineModes - 1, 0));
    settings.polyphony.store (
        settingFromState (tree, "polyphony", S::kMinPolyphony, S::kMaxPolyphony, S::kDefaultPolyphony));
    settings.bendRange.store (
        settingFromState (tree, "bendRange", S::kMinBendRange, S::kMaxBendRange, S::kDefaultBendRange));

    kitFromTree (kitTree, kitSettings);
    updateSoundTarget();
    learnedControllers.fromTree (controllersTree);

    valueTreeState.replaceState (tree);
    resyncHostValues (tree);
    storeHeldValues();

    // The names are kept as every name is, without control characters.
    presetManager.setFilter (cleanName (tree.getProperty ("filter", "All").toString()));
    presetManager.sendChangeMessage();
    presetManager.restoreSelection (cleanName (tree.getProperty ("bank", "Factory").toString()),
                                    settingFromState (tree, "preset", -1, std::numeric_limits<int>::max(), 0),
                                    cleanName (tree.getProperty ("presetName", "INIT").toString()));
    hostValues.announceAll();
}

// The value tree skips parameters whose stored value equals the one it holds, but
// a host may have left an on/off parameter at an in-between position (0.3 reads
// as off): put every parameter the state names exactly where the state says.
// What a state leaves out is at its default, so that nothing of the state before
// it stays (a state from before kits leaves out all of the further pads, and a
// kit's state those at their default; every saved state names all of pad 1's).
void KavorexProcessor::resyncHostValues (const juce::ValueTree& tree)
{
    std::vector<bool> named (static_cast<size_t> (kNumHostParams), false);
    for (const auto& child : tree)
    {
        const int index = hostIndexOf (child);
        auto* param = hostParameter (index);
        if (param == nullptr || ! child.hasProperty (kValueKey))
            continue;
        named[static_cast<size_t> (index)] = true;
        const float target = param->convertTo0to1 (static_cast<float> (child.getProperty (kValueKey)));
        if (param->getValue() != target)
            param->setValueNotifyingHost (target);
    }
    for (int i = 0; i < kNumHostParams; ++i)
    {
        auto* param = hostParameter (i);
        if (! named[static_cast<size_t> (i)] && param->getValue() != param->getDefaultValue())
            param->setValueNotifyingHost (param->getDefaultValue());
    }
}

// A parameter clamps and snaps what a state gives it (a level of 500 is 100, a
// choice of 2.2 is 2), but the tree keeps the state's own text where the value
// it held did not change, and has no value for a parameter the state left out.
// The tree takes what every parameter holds, so that each later save writes the
// same state, in range, however often the state was restored.
void KavorexProcessor::storeHeldValues()
{
    for (auto child : valueTreeState.state)
    {
        const int index = hostIndexOf (child);
        if (index < 0)
            continue;
        const double held = paramValuePtrs[index]->load();
        const auto* stored = child.getPropertyPointer (kValueKey);
        if (stored == nullptr || static_cast<double> (*stored) != held)
            child.setProperty (kValueKey, held, nullptr);
    }
}

// The further pads' values that are at their defaults are left out of a
// state, so that a state without a kit is exactly what it was before kits,
// and a kit stores only what it uses.
void KavorexProcessor::dropDefaultPadValues (juce::ValueTree& state) const
{
    for (int i = state.getNumChildren(); --i >= 0;)
    {
        auto child = state.getChild (i);
        const int index = hostIndexOf (child);
        if (index < kNumParams)
            continue;
        // A child without a value (a restore leaves none) stands for its parameter's.
        const float value = child.hasProperty (kValueKey) ? static_cast<float> (child.getProperty (kValueKey))
                                                          : paramValuePtrs[index]->load();
        if (value == hostParamSpec (index).defaultValue)
            state.removeChild (i, nullptr);
        else
            child.setProperty (kValueKey, static_cast<double> (value), nullptr);
    }
}

int KavorexProcessor::hostIndexOf (const juce::ValueTree& child)
{
    return findHostParamIndex (child.getProperty (kIdKey).toString().toRawUTF8());
}

juce::RangedAudioParameter* KavorexProcessor::hostParameter (int index) const
{
    if (index < 0 || index >= kNumHostParams)
        return nullptr;
    return static_cast<juce::RangedAudioParameter*> (getParameters()[index]);
}

void KavorexProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    getStateInformation (destData);
}

void KavorexProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    setStateInformation (data, sizeInBytes);
}
} // namespace kavorex
