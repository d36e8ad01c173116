#include "ProcessorSetup.h"

#include "presets/BankFile.h"
#include "presets/FactoryKits.h"

namespace kavorex
{
namespace
{
// Adds the bank for the session only: the file is read, never imported into the
// data folder, so rendering leaves the user's banks as they were.
bool selectBankFile (KavorexProcessor& processor, const juce::String& path, juce::String& error)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    Bank bank;
    juce::String reason;
    if (! readBankFile (file, bank, reason))
    {
        error = "cannot read bank file \"" + file.getFullPathName() + "\": " + reason;
        return false;
    }
    bank.readOnly = true;
    auto& manager = processor.presets();
    manager.selectBank (manager.addSessionBank (std::move (bank)));
    return true;
}

bool selectBankByName (KavorexProcessor& processor, const juce::String& name, juce::String& error)
{
    auto& manager = processor.presets();
    // The last bank of that name, as the preset manager resolves a remembered bank name.
    int found = -1;
    for (size_t i = 0; i < manager.banks().size(); ++i)
        if (manager.banks()[i].name == name)
            found = static_cast<int> (i);
    if (found < 0)
    {
        juce::StringArray names;
        for (const auto& bank : manager.banks())
            names.add (bank.name);
        error = "unknown bank \"" + name + "\" (banks: " + names.joinIntoString (", ") + ")";
        return false;
    }
    manager.selectBank (found);
    return true;
}

bool selectPresetByName (KavorexProcessor& processor, const juce::String& name, juce::String& error)
{
    auto& manager = processor.presets();
    const auto& presets = manager.currentBankRef().presets;
    for (size_t i = 0; i < presets.size(); ++i)
        if (presets[i].name == name)
        {
            manager.loadPreset (static_cast<int> (i));
            return true;
        }
    error = "unknown preset \"" + name + "\" in bank \"" + manager.currentBankRef().name + "\"";
    return false;
}

// A factory kit by name, or a kit file (read whole or refused with its reason).
bool selectKit (KavorexProcessor& processor, const juce::String& kit, juce::String& error)
{
    if (kit.endsWithIgnoreCase (kKitFileExtension))
    {
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (kit);
        juce::String reason;
        if (processor.loadKitFile (file, reason))
            return true;
        error = "cannot read kit file \"" + file.getFullPathName() + "\": " + reason;
        return false;
    }
    const int index = findFactoryKit (kit);
    if (index >= 0)
    {
        processor.loadFactoryKit (index);
        return true;
    }
    juce::StringArray names;
    for (const auto& record : kFactoryKits)
        names.add (record.name);
    error = "unknown kit \"" + kit + "\" (factory kits: " + names.joinIntoString (", ") + "; or a file ending in "
            + kKitFileExtension + ")";
    return false;
}

bool applyPadChange (KavorexProcessor& processor, const PadAssignment& change, juce::String& error)
{
    PadSettings settings = processor.kit().pad (change.pad);
    switch (change.field)
    {
        case PadAssignment::Field::Sound:
        {
            processor.selectPad (change.pad);
            const bool found = selectPresetByName (processor, change.sound, error);
            processor.selectPad (0);
            return found;
        }
        case PadAssignment::Field::Note: settings.note = change.number; break;
        case PadAssignment::Field::Output: settings.output = change.number; break;
        case PadAssignment::Field::Choke: settings.chokeGroup = change.number; break;
        case PadAssignment::Field::Tune:
        {
            // A host parameter: set as the editor sets it.
            auto* param = processor.parameters().getParameter (hostParamSpec (padTuneParam (change.pad)).id);
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->convertTo0to1 (static_cast<float> (change.number)));
            param->endChangeGesture();
            return true;
        }
    }
    processor.kit().setPad (change.pad, settings);
    return true;
}
} // namespace

bool isBankFilePath (const juce::String& bank)
{
    return bank.endsWithIgnoreCase (".kvbank");
}

void applyAssignment (KavorexProcessor& processor, const Assignment& assignment)
{
    const auto& target = assignment.target;
    if (target.paramIndex >= 0)
    {
        auto* param = processor.parameters().getParameter (hostParamSpec (target.paramIndex).id);
        param->beginChangeGesture();
        param->setValueNotifyingHost (param->convertTo0to1 (assignment.value));
        param->endChangeGesture();
        return;
    }
    const int value = static_cast<int> (assignment.value);
    switch (target.setting)
    {
        case EngineSetting::EngineMode: processor.setEngineMode (value); break;
        case EngineSetting::Polyphony: processor.setPolyphony (value); break;
        case EngineSetting::BendRange: processor.setBendRange (value); break;
        case EngineSetting::None: break;
    }
}

bool configureProcessor (KavorexProcessor& processor, const RenderOptions& options, juce::String& error,
                         int presetIndex)
{
    if (options.bank.isNotEmpty())
    {
        const bool selected = isBankFilePath (options.bank) ? selectBankFile (processor, options.bank, error)
                                                            : selectBankByName (processor, options.bank, error);
        if (! selected)
            return false;
    }

    if (options.kit.isNotEmpty() && ! selectKit (processor, options.kit, error))
        return false;
    if (options.usesKit() && ! processor.kit().kitMode())
        processor.setKitMode (true);

    if (presetIndex >= 0)
        processor.presets().loadPreset (presetIndex);
    else if (options.init)
        processor.presets().initPreset();
    else if (options.preset.isNotEmpty() && ! selectPresetByName (processor, options.preset, error))
        return false;

    for (const auto& change : options.padChanges)
        if (! applyPadChange (processor, change, error))
            return false;

    for (const auto& assignment : options.sets)
        applyAssignment (processor, assignment);

    if (options.engineMode)
        processor.setEngineMode (*options.engineMode);
    if (options.voices)
        processor.setPolyphony (*options.voices);
    if (options.bendRange)
        processor.setBendRange (*options.bendRange);
    return true;
}
} // namespace kavorex
