#pragma once

#include "../params/PadParams.h"
#include "../params/PadSettings.h"

#include <juce_core/juce_core.h>

#include <array>
#include <map>
#include <optional>

namespace kavorex
{
// A kit as a file holds it: sixteen pads, each a sound (plain values by
// parameter id, the 52 rows of a pad's sound), a name, a trigger note and
// channel, an output, a choke group, mute and solo, a reverb send and a tune
// (a kit written before pads had these sends all and plays untuned); and the master section
// (the rows after a pad's sound, by id).
// Where a pad's sound came from: the preset it was loaded from (by bank and
// preset name, as favourites name presets) and its category. A sound made
// rather than picked (Randomize, Init Preset) names no bank; a pad that
// knows nothing of its sound (a kit saved before pads kept this) is empty.
struct PadSource
{
    juce::String bank, preset, category;
    bool isEmpty() const { return bank.isEmpty() && preset.isEmpty() && category.isEmpty(); }
    bool operator== (const PadSource& o) const
    {
        return bank == o.bank && preset == o.preset && category == o.category;
    }
    bool operator!= (const PadSource& o) const { return ! (*this == o); }
};

struct KitPadData
{
    juce::String name;
    PadSettings settings;
    std::map<juce::String, float> values;
    PadSource source;
};

struct KitData
{
    juce::String name;
    // Whether the pads play on their outputs (the "separateOutputs" attribute);
    // a kit that does not say takes what the plug-in's format starts with.
    std::optional<bool> separateOutputs;
    std::array<KitPadData, kNumPads> pads;
    std::map<juce::String, float> master;
};

// "Pad N", the name of a pad that has none of its own.
juce::String defaultPadName (int pad);
// A name as a kit keeps it: without control characters or runs of white
// space (cleanName), cut to 32 characters.
juce::String cleanKitName (const juce::String& name);
// A name as a pad keeps it: as a kit's, and "Pad N" when empty.
juce::String cleanPadName (int pad, const juce::String& name);
// A source's texts trimmed and held to a length any bank's names fit in.
PadSource cleanPadSource (const PadSource& source);

// ".kvkit": a "KavorexKit" XML document, written to a temporary file first so
// that a failed write leaves the old file as it was.
constexpr const char* kKitFileExtension = ".kvkit";
constexpr juce::int64 kMaxKitFileBytes = 1024 * 1024; // a full kit takes about 60 KB
bool writeKitFile (const KitData& kit, const juce::File& file);

// Reads a kit file whole or not at all: nullopt, with the reason in error, when
// the file is missing, too large, not a kit, or damaged anywhere (a pad number
// outside 1..16 or given twice, a field or value that is not a number).
// Numbers out of range are held to their ranges, names cleaned as above;
// pads the file leaves out are at their defaults.
std::optional<KitData> readKitFile (const juce::File& file, juce::String& error);
// The same for a document already parsed.
std::optional<KitData> kitFromXml (const juce::XmlElement& root, juce::String& error);
} // namespace kavorex
