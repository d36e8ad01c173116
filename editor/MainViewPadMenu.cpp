// A pad's menu (right-click on a pad): its sound from the current bank, copy,
// paste and swap, its name, note, choke group and output, mute and solo.

#include "MainView.h"

#include "../plugin/KavorexProcessor.h"

namespace
{
enum PadMenuItem
{
    copyItem = 1,
    pasteItem,
    renameItem,
    learnNoteItem,
    muteItem,
    soloItem,
    initItem,
    firstSwapItem = 100,
    firstChokeItem = 200,
    firstOutputItem = 300,
    firstSoundItem = 10000, // + the preset's index in the current bank
    // The same with the preset's effects. A bank file (at most 4 MB) holds
    // far fewer presets than the room between the two.
    firstSoundWithEffectsItem = 100000,
};

juce::String outputName (int output)
{
    return output == 0 ? juce::String ("Main") : "Out " + juce::String (output + 1);
}

// The undo step's name for a pad menu action; `on` tells whether a switch is on after it.
juce::String actionName (int pad, int result, const juce::String& soundName, bool on)
{
    auto name = [pad] (const juce::String& action, bool onto = false) {
        return EditHistory::stepName (action, pad, onto);
    };
    if (result >= firstSoundItem)
        return name ("Load " + soundName, true);
    if (result >= firstOutputItem)
        return name ("Set Output");
    if (result >= firstChokeItem)
        return name ("Set Choke Group");
    if (result >= firstSwapItem)
        return name ("Swap") + " and Pad " + juce::String (result - firstSwapItem + 1);
    switch (result)
    {
        case pasteItem: return name ("Paste " + soundName, true);
        case muteItem: return name (on ? "Mute" : "Unmute");
        case soloItem: return name (on ? "Solo" : "Unsolo");
        case initItem: return name ("Init");
        default: return name ("Edit");
    }
}
} // namespace

juce::PopupMenu MainView::buildSoundMenu (int firstItem) const
{
    const auto& bank = processor.presets().currentBankRef();
    juce::PopupMenu sounds;
    for (const auto& category : PresetManager::getCategories())
    {
        juce::PopupMenu inCategory;
        for (size_t i = 0; i < bank.presets.size(); ++i)
            if (bank.presets[i].category == category)
                inCategory.addItem (firstItem + static_cast<int> (i), bank.presets[i].name);
        if (inCategory.getNumItems() > 0)
            sounds.addSubMenu (category, inCategory);
    }
    return sounds;
}

juce::PopupMenu MainView::buildPadMenu (int pad)
{
    const auto& kit = processor.kit();
    const PadSettings settings = kit.pad (pad);
    const auto& state = processor.parameters();
    auto switchOn = [&state] (int hostIndex) {
        return state.getRawParameterValue (hostParamSpec (hostIndex).id)->load() > 0.5f;
    };

    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);
    menu.addSectionHeader ("PAD " + juce::String (pad + 1) + "  -  " + kit.padName (pad));

    const auto& bank = processor.presets().currentBankRef();
    const auto sounds = buildSoundMenu (firstSoundItem);
    menu.addSubMenu ("Load Sound from \"" + bank.name + "\"", sounds, sounds.getNumItems() > 0);
    // The sound and the preset's master section (equalizer, dynamics, reverb, volume).
    const auto withEffects = buildSoundMenu (firstSoundWithEffectsItem);
    menu.addSubMenu ("Load Sound with Effects", withEffects, withEffects.getNumItems() > 0);
    menu.addSeparator();

    menu.addItem (copyItem, "Copy Sound");
    menu.addItem (pasteItem, padClipboard ? "Paste \"" + padClipboard->name + "\"" : juce::String ("Paste"),
                  padClipboard.has_value());
    juce::PopupMenu swaps;
    for (int other = 0; other < kNumPads; ++other)
        if (other != pad)
            swaps.addItem (firstSwapItem + other, "Pad " + juce::String (other + 1) + "  -  " + kit.padName (other));
    menu.addSubMenu ("Swap With", swaps);
    menu.addItem (renameItem, "Rename...");
    menu.addSeparator();

    const bool learning = processor.padLearningNote() == pad;
    menu.addItem (learnNoteItem,
                  learning
                      ? juce::String ("Learning: play a note...")
                      : "Learn Note (now " + juce::MidiMessage::getMidiNoteName (settings.note, true, true, 4) + ")",
                  true, learning);
    juce::PopupMenu chokes;
    chokes.addItem (firstChokeItem, "None", true, settings.chokeGroup == 0);
    for (int group = 1; group <= kNumChokeGroups; ++group)
        chokes.addItem (firstChokeItem + group, "Group " + juce::String (group), true, settings.chokeGroup == group);
    menu.addSubMenu ("Choke Group", chokes);
    juce::PopupMenu outputs;
    for (int output = 0; output < kNumOutputs; ++output)
    {
        const bool enabled = processor.isOutputEnabled (output);
        const char* why = processor.outputsWaitForSeparateSetting() ? "   (waits for Separate outputs: plays on Main)"
                                                                    : "   (off in the host: plays on Main)";
        outputs.addItem (firstOutputItem + output, outputName (output) + (enabled ? "" : why), true,
                         settings.output == output);
    }
    menu.addSubMenu ("Output", outputs);
    menu.addSeparator();

    menu.addItem (muteItem, "Mute", true, switchOn (padMuteParam (pad)));
    menu.addItem (soloItem, "Solo", true, switchOn (padSoloParam (pad)));
    menu.addSeparator();
    menu.addItem (initItem, "Init Pad");
    return menu;
}

void MainView::showPadMenu (int pad)
{
    showMenuFor (buildPadMenu (pad), padStrip.cell (pad),
                 [this, pad] (int result) { handlePadMenuResult (pad, result); });
}

void MainView::handlePadMenuResult (int pad, int result)
{
    auto& kit = processor.kit();
    auto& state = processor.parameters();
    auto toggle = [&state] (int hostIndex) {
        if (auto* param = state.getParameter (hostParamSpec (hostIndex).id))
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (param->getValue() > 0.5f ? 0.0f : 1.0f);
            param->endChangeGesture();
        }
    };
    auto withSettings = [&kit, pad] (auto change) {
        PadSettings settings = kit.pad (pad);
        change (settings);
        kit.setPad (pad, settings);
    };

    // Every action is one undo step, named after what it did to the pad.
    auto& history = processor.history();
    const EditHistory::ScopedEdit edit (history, "Pad");
    if (result >= firstSoundWithEffectsItem)
        processor.loadSoundOntoPad (pad, result - firstSoundWithEffectsItem, true);
    else if (result >= firstSoundItem)
        processor.loadSoundOntoPad (pad, result - firstSoundItem);
    else if (result >= firstOutputItem)
        withSettings ([result] (PadSettings& s) { s.output = result - firstOutputItem; });
    else if (result >= firstChokeItem)
        withSettings ([result] (PadSettings& s) { s.chokeGroup = result - firstChokeItem; });
    else if (result >= firstSwapItem)
        processor.swapPads (pad, result - firstSwapItem);
    else
        switch (result)
        {
            case copyItem: padClipboard = processor.padContents (pad); break;
            case pasteItem:
                if (padClipboard)
                    processor.setPadContents (pad, *padClipboard);
                break;
            case renameItem: showRenamePadDialog (pad); break;
            case learnNoteItem: processor.learnNoteForPad (processor.padLearningNote() == pad ? -1 : pad); break;
            case muteItem: toggle (padMuteParam (pad)); break;
            case soloItem: toggle (padSoloParam (pad)); break;
            case initItem: processor.initPad (pad); break;
            default: break;
        }
    const int switchParam = result == muteItem ? padMuteParam (pad) : padSoloParam (pad);
    const bool switchOn = state.getRawParameterValue (hostParamSpec (switchParam).id)->load() > 0.5f;
    history.setEditName (actionName (pad, result, kit.padName (pad), switchOn));
    syncKit();
}

void MainView::showRenamePadDialog (int pad)
{
    auto* dialog = new juce::AlertWindow (
        "RENAME PAD", "New name of pad " + juce::String (pad + 1) + " (" + upToCharacters (kMaxPadNameLength) + "):",
        juce::MessageBoxIconType::NoIcon, this);
    addNameField (*dialog, processor.kit().padName (pad), kMaxPadNameLength);
    dialog->addButton ("RENAME", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog, pad] (int result) {
        if (safe != nullptr && result == 1)
        {
            const EditHistory::ScopedEdit edit (safe->processor.history(), EditHistory::stepName ("Rename", pad));
            safe->processor.kit().setPadName (pad, dialog->getTextEditorContents ("name"));
            safe->syncKit();
        }
    });
}
