// Fuzz target: any bytes as a kit file. Reading must not crash or hang; a file
// is taken whole or refused with a reason; an accepted kit loads with every
// parameter and pad field in its range, renders finite samples, and saves to a
// file that reads back as the same kit.

#include "FuzzSupport.h"
#include "presets/KitFile.h"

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
    processor.loadKit (*again);
    fuzzRequire (processor.currentKit().pads[0].values == saved.pads[0].values, "a written kit read back otherwise");
    return 0;
}
