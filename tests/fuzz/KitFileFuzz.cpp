// Fuzz target: any bytes as a kit file. Reading must not crash or hang; a file
// is taken whole or refused with a reason; an accepted kit loads with every
// parameter and pad field in its range, renders finite samples, and saves to a
// file that reads back, and loads back, as the same kit: its name, every pad's
// name, routing, mute, solo and sound, and the master section.

#include "FuzzSupport.h"
#include "presets/KitFile.h"

#include <string>

using namespace kavorex;

namespace
{
// The first id whose value differs between two sets of values (or that only
// one of them holds), "" when they are the same.
std::string valueDifference (const std::map<juce::String, float>& a, const std::map<juce::String, float>& b)
{
    for (const auto& [id, value] : a)
        if (const auto other = b.find (id); other == b.end() || other->second != value)
            return id.toStdString();
    for (const auto& [id, value] : b)
        if (a.count (id) == 0)
            return id.toStdString();
    return {};
}

// What differs between two kits, first found first: "" when they are the same.
std::string kitDifference (const KitData& a, const KitData& b)
{
    if (a.name != b.name)
        return "the kit's name";
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const auto& x = a.pads[static_cast<size_t> (pad)];
        const auto& y = b.pads[static_cast<size_t> (pad)];
        const std::string which = "pad " + std::to_string (pad + 1) + "'s ";
        if (x.name != y.name)
            return which + "name";
        if (x.settings.note != y.settings.note || x.settings.channel != y.settings.channel)
            return which + "note or channel";
        if (x.settings.output != y.settings.output || x.settings.chokeGroup != y.settings.chokeGroup)
            return which + "output or choke group";
        if (x.settings.mute != y.settings.mute || x.settings.solo != y.settings.solo)
            return which + "mute or solo";
        if (const auto id = valueDifference (x.values, y.values); ! id.empty())
            return which + "value " + id;
    }
    if (const auto id = valueDifference (a.master, b.master); ! id.empty())
        return "the master value " + id;
    return {};
}

void requireSameKit (const KitData& expected, const KitData& found, const char* where)
{
    const auto difference = kitDifference (expected, found);
    fuzzRequire (difference.empty(), (std::string (where) + " another " + difference).c_str());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    static const juce::File file =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzzed.kvkit");
    if (! file.replaceWithData (data, size))
        return 0;

    juce::String error;
    const auto kit = readKitFile (file, error);
    if (! kit)
    {
        fuzzRequire (error.isNotEmpty(), "a refused kit gave no reason");
        return 0;
    }

    processor.loadKit (*kit);
    fuzzRequire (parametersInRange (processor), "a kit put a parameter out of its range");
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const PadSettings s = processor.kit().pad (pad), clamped = s.clamped();
        fuzzRequire (s.note == clamped.note && s.channel == clamped.channel && s.output == clamped.output
                         && s.chokeGroup == clamped.chokeGroup,
                     "a kit put a pad field out of its range");
        fuzzRequire (processor.kit().padName (pad).isNotEmpty()
                         && processor.kit().padName (pad).length() <= kMaxPadNameLength,
                     "a kit left a pad without a name or with a long one");
    }
    fuzzRequire (rendersFinite (processor), "a kit produced a non-finite sample");

    const auto saved = processor.currentKit();
    fuzzRequire (writeKitFile (saved, file), "a loaded kit could not be written");
    const auto again = readKitFile (file, error);
    fuzzRequire (again.has_value(), "a written kit was refused");
    requireSameKit (saved, *again, "a written kit read back with");
    processor.loadKit (*again);
    fuzzRequire (processor.kit().kitMode(), "a kit read back left kit mode off");
    requireSameKit (saved, processor.currentKit(), "a written kit loaded back with");
    return 0;
}
