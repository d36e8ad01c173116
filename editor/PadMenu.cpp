// A pad's menu (right-click on a pad): its sound from the current bank, copy,
// paste and swap, its name, note, choke group and output, mute and solo.

#include "PadMenu.h"

#include "SoundMenu.h"

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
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

juce::PopupMenu PadMenu::build (int pad) const
{
    const auto& kit = view.processor.kit();
    const PadSettings settings = kit.pad (pad);
    const auto& state = view.processor.parameters();
    auto switchOn = [&state] (int hostIndex) {
        return state.getRawParameterValue (hostParamSpec (hostIndex).id)->load() > 0.5f;
    };

    auto menu = view.menus.create();
    menu.addSectionHeader ("PAD " + juce::String (pad + 1) + "  -  " + kit.padName (pad));

    const auto& bank = view.processor.presets().currentBankRef();
    const auto sounds = buildSoundMenu (bank, firstSoundItem);
    menu.addSubMenu ("Load Sound from \"" + bank.name + "\"", sounds, sounds.getNumItems() > 0);
    // The sound and the preset's master section (equalizer, dynamics, reverb, volume).
    const auto withEffects = buildSoundMenu (bank, firstSoundWithEffectsItem);
    menu.addSubMenu ("Load Sound with Effects", withEffects, withEffects.getNumItems() > 0);
    menu.addSeparator();

    menu.addItem (copyItem, "Copy Sound");
    menu.addItem (pasteItem, clipboard ? "Paste \"" + clipboard->name + "\"" : juce::String ("Paste"),
                  clipboard.has_value());
    juce::PopupMenu swaps;
    for (int other = 0; other < kNumPads; ++other)
        if (other != pad)
            swaps.addItem (firstSwapItem + other, "Pad " + juce::String (other + 1) + "  -  " + kit.padName (other));
    menu.addSubMenu ("Swap With", swaps);
    menu.addItem (renameItem, "Rename...");
    menu.addSeparator();

    const bool learning = view.processor.padLearningNote() == pad;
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
        const bool enabled = view.processor.isOutputEnabled (output);
        const char* why = view.processor.outputsWaitForSeparateSetting()
                              ? "   (waits for Separate outputs: plays on Main)"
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

void PadMenu::show (int pad, juce::Component& cell)
{
    view.menus.show (build (pad), cell, [this, pad] (int result) { handle (pad, result); });
}

void PadMenu::handle (int pad, int result)
{
    auto& kit = view.processor.kit();
    auto& state = view.processor.parameters();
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
    auto& history = view.processor.history();
    const EditHistory::ScopedEdit edit (history, "Pad");
    if (result >= firstSoundWithEffectsItem)
        view.processor.loadSoundOntoPad (pad, result - firstSoundWithEffectsItem, true);
    else if (result >= firstSoundItem)
        view.processor.loadSoundOntoPad (pad, result - firstSoundItem);
    else if (result >= firstOutputItem)
        withSettings ([result] (PadSettings& s) { s.output = result - firstOutputItem; });
    else if (result >= firstChokeItem)
        withSettings ([result] (PadSettings& s) { s.chokeGroup = result - firstChokeItem; });
    else if (result >= firstSwapItem)
        view.processor.swapPads (pad, result - firstSwapItem);
    else
        switch (result)
        {
            case copyItem: clipboard = view.processor.padContents (pad); break;
            case pasteItem:
                if (clipboard)
                    view.processor.setPadContents (pad, *clipboard);
                break;
            case renameItem: showRenameDialog (pad); break;
            case learnNoteItem:
                view.processor.learnNoteForPad (view.processor.padLearningNote() == pad ? -1 : pad);
                break;
            case muteItem: toggle (padMuteParam (pad)); break;
            case soloItem: toggle (padSoloParam (pad)); break;
            case initItem: view.processor.initPad (pad); break;
            default: break;
        }
    const int switchParam = result == muteItem ? padMuteParam (pad) : padSoloParam (pad);
    const bool switchOn = state.getRawParameterValue (hostParamSpec (switchParam).id)->load() > 0.5f;
    history.setEditName (actionName (pad, result, kit.padName (pad), switchOn));
    view.syncKit();
}

void PadMenu::showRenameDialog (int pad)
{
    auto* dialog = new juce::AlertWindow ("RENAME PAD",
                                          "New name of pad " + juce::String (pad + 1) + " ("
                                              + ViewDialogs::upToCharacters (kMaxPadNameLength) + "):",
                                          juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    ViewDialogs::addNameField (*dialog, view.processor.kit().padName (pad), kMaxPadNameLength);
    dialog->addButton ("RENAME", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    view.dialogs.openDialog (dialog, [this, dialog, pad] (int result) {
        if (result == 1)
        {
            const EditHistory::ScopedEdit edit (view.processor.history(), EditHistory::stepName ("Rename", pad));
            view.processor.kit().setPadName (pad, dialog->getTextEditorContents ("name"));
            view.syncKit();
        }
    });
}
} // namespace kavorex
