// Fuzz target: any bytes as a host's saved state. Restoring must not crash or
// hang, must leave the bank list alone and the engine settings in range, and
// the instrument must still render finite audio and save its state again, the
// same after it is restored once more.

#include "FuzzSupport.h"

#include <vector>

using namespace kavorex;

namespace
{
std::vector<juce::String> bankNames (const KavorexProcessor& processor)
{
    std::vector<juce::String> names;
    for (const auto& bank : processor.presets().banks())
        names.push_back (bank.name);
    return names;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    static const auto banks = bankNames (processor);

    processor.setStateInformation (data, static_cast<int> (size));

    fuzzRequire (bankNames (processor) == banks, "restoring a state changed the bank list");
    fuzzRequire (processor.engineSettings().engineMode.load() >= 0 && processor.engineSettings().engineMode.load() <= 2,
                 "engine mode out of range");
    fuzzRequire (processor.engineSettings().polyphony.load() >= 1 && processor.engineSettings().polyphony.load() <= 16,
                 "voice count out of range");
    fuzzRequire (processor.engineSettings().bendRange.load() >= 1 && processor.engineSettings().bendRange.load() <= 24,
                 "bend range out of range");
    const int program = processor.getCurrentProgram();
    fuzzRequire (program >= 0 && program < processor.getNumPrograms(), "current program out of range");
    processor.getProgramName (program);
    fuzzRequire (rendersFinite (processor), "a restored state produced a non-finite sample");

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    fuzzRequire (bankNames (processor) == banks, "a state round trip changed the bank list");
    juce::MemoryBlock savedAgain;
    processor.getStateInformation (savedAgain);
    fuzzRequire (savedAgain == saved, "a saved state restored and saved again came out different");
    return 0;
}
