// Fuzz target: any bytes as a bank file. Reading must not crash or hang; a
// refused file leaves the bank untouched; an accepted one can be selected and
// its presets applied with every parameter landing in its range, and the bank
// list is as it was once it is taken away again.

#include "FuzzSupport.h"
#include "presets/BankFile.h"

using namespace kavorex;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& processor = fuzzProcessor();
    static const juce::File file =
        juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("fuzzed.kvbank");
    if (! file.replaceWithData (data, size))
        return 0;

    Bank bank;
    bank.name = "untouched";
    juce::String error;
    if (! readBankFile (file, bank, error))
    {
        fuzzRequire (bank.name == "untouched" && bank.presets.empty(), "a refused file changed the bank");
        fuzzRequire (error.isNotEmpty(), "a refused bank gave no reason");
        return 0;
    }

    auto& manager = processor.presets();
    const auto banksBefore = manager.banks().size();
    bank.readOnly = true; // never written back
    manager.selectBank (manager.addSessionBank (std::move (bank)));
    const int presets = static_cast<int> (manager.banks().back().presets.size());
    for (int i = 0; i < presets && i < 4; ++i)
    {
        manager.loadPreset (i);
        fuzzRequire (parametersInRange (processor), "a preset put a parameter out of its range");
    }
    fuzzRequire (rendersFinite (processor), "a preset produced a non-finite sample");
    manager.removeSessionBank (manager.banks().size() - 1);
    manager.selectBank (0);
    fuzzRequire (manager.banks().size() == banksBefore, "the bank list changed");
    return 0;
}
