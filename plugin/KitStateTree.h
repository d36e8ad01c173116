#pragma once

#include "KitSettings.h"

#include <juce_data_structures/juce_data_structures.h>

namespace kavorex
{
// The kit in a plug-in state: <KIT mode="1" selected="0"> with a <PAD> per
// pad (index, name, note, channel, output, choke). The pads' sounds, mute and
// solo are host parameters and travel with the others. "separateOutputs" is
// there only when it differs from what the format starts with, so a state
// without it (one from before the setting too) takes the format's start.
inline const juce::Identifier kKitTreeType { "KIT" };

juce::ValueTree kitToTree (const KitSettings& kit);

// Restores the kit a tree describes, every value held to its range and every
// missing one at its default; an invalid tree (a state from before kits)
// restores the default kit, off.
void kitFromTree (const juce::ValueTree& tree, KitSettings& kit);
} // namespace kavorex
