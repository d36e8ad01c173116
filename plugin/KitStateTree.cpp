#include "KitStateTree.h"

#include "../io/NumberText.h"

namespace kavorex
{
namespace
{
int intFromTree (const juce::ValueTree& tree, const char* key, int low, int high, int fallback)
{
    if (! tree.hasProperty (key))
        return fallback;
    return parseClampedInt (tree.getProperty (key).toString().toStdString(), low, high, fallback);
}
} // namespace

juce::ValueTree kitToTree (const KitSettings& kit)
{
    juce::ValueTree tree (kKitTreeType);
    tree.setProperty ("mode", kit.kitMode() ? 1 : 0, nullptr);
    tree.setProperty ("selected", kit.selectedPad(), nullptr);
    tree.setProperty ("name", kit.kitName(), nullptr);
    if (kit.separateOutputs() != kit.separateOutputsByDefault())
        tree.setProperty ("separateOutputs", kit.separateOutputs() ? 1 : 0, nullptr);
    for (int i = 0; i < kNumPads; ++i)
    {
        const PadSettings pad = kit.pad (i);
        juce::ValueTree child ("PAD");
        child.setProperty ("index", i, nullptr);
        child.setProperty ("name", kit.padName (i), nullptr);
        child.setProperty ("note", pad.note, nullptr);
        child.setProperty ("channel", pad.channel, nullptr);
        child.setProperty ("output", pad.output, nullptr);
        child.setProperty ("choke", pad.chokeGroup, nullptr);
        // Where the pad's sound came from, when it is known.
        const PadSource& source = kit.padSource (i);
        for (const auto& [key, text] :
             { std::pair { "sourceBank", source.bank }, std::pair { "sourcePreset", source.preset },
               std::pair { "category", source.category } })
            if (text.isNotEmpty())
                child.setProperty (key, text, nullptr);
        tree.appendChild (child, nullptr);
    }
    return tree;
}

void kitFromTree (const juce::ValueTree& tree, KitSettings& kit)
{
    kit.reset();
    if (! tree.isValid())
        return;
    for (const auto& child : tree)
    {
        if (! child.hasType ("PAD") || ! child.hasProperty ("index"))
            continue;
        const int index = intFromTree (child, "index", -1, kNumPads, -1);
        if (index < 0 || index >= kNumPads)
            continue;
        const PadSettings initial = defaultPadSettings (index);
        PadSettings pad;
        pad.note = intFromTree (child, "note", 0, 127, initial.note);
        pad.channel = intFromTree (child, "channel", 0, 16, initial.channel);
        pad.output = intFromTree (child, "output", 0, kNumOutputs - 1, initial.output);
        pad.chokeGroup = intFromTree (child, "choke", 0, kNumChokeGroups, initial.chokeGroup);
        kit.setPad (index, pad);
        kit.setPadName (index, child.getProperty ("name").toString());
        kit.setPadSource (index,
                          { child.getProperty ("sourceBank").toString(), child.getProperty ("sourcePreset").toString(),
                            child.getProperty ("category").toString() });
    }
    kit.selectPad (intFromTree (tree, "selected", 0, kNumPads - 1, 0));
    kit.setKitName (tree.getProperty ("name").toString());
    const int byDefault = kit.separateOutputsByDefault() ? 1 : 0;
    kit.setSeparateOutputs (intFromTree (tree, "separateOutputs", 0, 1, byDefault) == 1);
    kit.setKitMode (intFromTree (tree, "mode", 0, 1, 0) == 1);
}
} // namespace kavorex
