// Fuzz target: any bytes as the settings file, which every editor reads when it
// opens. Reading must not crash or hang and must give a scale of 50..200; a
// write afterwards must leave a file that reads back what was written.

#include "FuzzSupport.h"
#include "io/Settings.h"

using namespace kavorex;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    fuzzProcessor(); // the temporary HOME and the library
    static const juce::File file = getSettingsFile();
    if (! file.replaceWithData (data, size))
        return 0;

    const int scale = loadWindowScale();
    fuzzRequire (scale >= 50 && scale <= 200, "window scale out of range");
    loadSkinIsRetro();
    readSetting ("anything", "fallback");

    const int next = 50 + static_cast<int> (size % 151);
    saveWindowScale (next);
    fuzzRequire (loadWindowScale() == next, "a written scale did not read back");
    return 0;
}
