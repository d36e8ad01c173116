// Every factory preset played through the voices and compared bit for bit with
// stored hashes, so that no change to the voice's arithmetic or its speed work
// can alter a factory sound unnoticed. Each preset plays a note, is released,
// and is struck again (which chokes the first voice with its fade), rendered in
// calls of uneven lengths; the engine mode cycles through all three. Every voice
// path renders every preset (a single voice goes through the lanes too).

#include "../GoldenLines.h"
#include "../SimdLevels.h"
#include "../synth/VoiceTestRig.h"
#include "presets/FactoryPresetTable.h"

#include <iomanip>
#include <sstream>

namespace kavorex
{
namespace
{
constexpr int kPhaseSamples = 8000; // internal-rate samples per phase
constexpr int kCallLengths[] = { 1, 37, 64, 65, 200, 999 };

uint64_t hashInto (uint64_t hash, int32_t sample)
{
    for (int byte = 0; byte < 4; ++byte)
        hash = (hash ^ ((static_cast<uint32_t> (sample) >> (8 * byte)) & 0xFFu)) * 1099511628211ull;
    return hash;
}

// Renders every sounding voice for count samples and folds the buses into the hash.
uint64_t renderPhase (VoiceRig& rig, int count, uint64_t hash, int& call)
{
    std::vector<int32_t> left, right;
    for (int done = 0; done < count;)
    {
        const int n = std::min (kCallLengths[call++ % std::size (kCallLengths)], count - done);
        left.assign (static_cast<size_t> (n), 0);
        right.assign (static_cast<size_t> (n), 0);
        rig.engine.renderVoices (left.data(), right.data(), n);
        for (int i = 0; i < n; ++i)
            hash = hashInto (hashInto (hash, left[static_cast<size_t> (i)]), right[static_cast<size_t> (i)]);
        done += n;
    }
    return hash;
}

std::string renderPreset (int index)
{
    const FactoryPresetRecord& record = kFactoryPresets[index];
    VoiceRig rig;
    rig.engine.setFewestVoicesForLanes (1);
    for (const auto& o : record.overrides)
        rig.set (o.index, o.value);
    rig.engine.setEngineMode (index % 3);
    rig.engine.updateVoiceParams();

    const int note = 36 + (index * 7) % 40;
    const int velocity = 40 + (index * 13) % 88;
    uint64_t hash = 14695981039346656037ull;
    int call = index;
    rig.engine.noteOn (note, velocity);
    hash = renderPhase (rig, kPhaseSamples, hash, call);
    rig.engine.noteOff (note);
    hash = renderPhase (rig, kPhaseSamples, hash, call);
    rig.engine.noteOn (note, 127 - velocity / 2);
    hash = renderPhase (rig, kPhaseSamples, hash, call);

    std::ostringstream line;
    line << std::setw (3) << std::setfill ('0') << index << ' ' << std::hex << std::setw (16) << hash << ' '
         << record.name;
    return line.str();
}
} // namespace

TEST (FactoryVoiceGolden, EveryPresetRendersAsStored)
{
    for (SimdLevel path : runnableSimdLevels())
    {
        SCOPED_TRACE (simdLevelName (path));
        SimdLevelScope scope (path);
        std::vector<std::pair<std::string, std::string>> lines;
        for (int i = 0; i < kNumFactoryPresets; ++i)
        {
            const std::string line = renderPreset (i);
            lines.emplace_back (line.substr (0, 3), line);
        }
        expectGoldenLines ("factory_voice_golden.txt", lines);
    }
}
} // namespace kavorex
