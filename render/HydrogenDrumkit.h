#pragma once

#include "KitSampleExport.h"

#include <vector>

namespace kavorex
{

// Hydrogen plays MIDI note 36 + N on its instrument N, so a drumkit for it
// lists the pads by note: each pad at the place of its note, empty
// instruments in the gaps between them.
inline constexpr int kHydrogenFirstNote = 36;

struct HydrogenInstrumentOrder
{
    std::vector<int> pads;   // for each instrument, the pad it plays, or -1 for an empty one
    juce::StringArray moved; // a line for every pad that could not have its own note's place
};

// Pads in note order from note 36. A pad below note 36, or on the note of an
// earlier pad, has no place of its own: it follows the last one, in pad order,
// and keeps its own note as the instrument's MIDI output note.
HydrogenInstrumentOrder hydrogenInstrumentOrder (const KitExportLayout& layout);

// Headroom: Hydrogen sums its instruments at their full level, so a kit whose
// hits peak near -2 dBFS clips as soon as two of them meet. The samples are
// written 6 dB lower (an exact halving), which holds whatever gain the user
// then sets in Hydrogen's mixer and keeps the files themselves safe to use.
inline constexpr float kHydrogenSampleGain = 0.5f;

// drumkit.xml: one component, each pad an instrument of five velocity layers
// (`sampleNames[pad][layer]`, files beside drumkit.xml), velocity scaling off
// (the hits carry their velocity already), choke groups as mute groups.
juce::String hydrogenDrumkitXml (const KitExportLayout& layout, const HydrogenInstrumentOrder& order,
                                 const juce::StringArray (&sampleNames)[kNumPads]);
} // namespace kavorex
