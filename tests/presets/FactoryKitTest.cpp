#include "PresetTestUtils.h"
#include "presets/FactoryKits.h"
#include "presets/FactoryPresets.h"
#include "synth/SynthEngine.h"

#include <cmath>
#include <set>

namespace kavorex
{
namespace
{
const Bank& factoryBank()
{
    static const Bank bank = buildFactoryBank();
    return bank;
}

// A sound's peak in dBFS, played at full velocity at the kit's reference note
// with every master effect off: what a pad alone on its own output renders.
double dryPeakDb (const std::map<juce::String, float>& values)
{
    SynthEngine engine;
    engine.prepare (48000.0, 512);
    for (int row = 0; row < kNumPadSoundParams; ++row)
    {
        const auto found = values.find (kParamSpecs[row].id);
        engine.setParameter (
            row, clampParamValue (row, found != values.end() ? found->second : kParamSpecs[row].defaultValue));
    }
    for (int row : { kEqOn, kCompOn, kLimOn, kRevOn })
        engine.setParameter (row, 0.0f);
    engine.noteOn (kKitReferenceNote, 127);
    std::vector<float> left (512), right (512);
    float peak = 0.0f;
    for (int block = 0; block < 48000 * 2 / 512; ++block)
    {
        engine.render (left.data(), right.data(), 512);
        for (int i = 0; i < 512; ++i)
            peak = std::max ({ peak, std::abs (left[size_t (i)]), std::abs (right[size_t (i)]) });
    }
    return 20.0 * std::log10 (std::max (peak, 1.0e-9f));
}
} // namespace

TEST (FactoryKits, EachKitHoldsSixteenDifferentFactorySoundsOnTheDrumMap)
{
    EXPECT_GE (kNumFactoryKits, 12);
    std::set<juce::String> kitNames, presetNames;
    for (const auto& preset : factoryBank().presets)
        presetNames.insert (preset.name);
    for (const auto& record : kFactoryKits)
    {
        EXPECT_TRUE (kitNames.insert (juce::String (record.name).toLowerCase()).second) << record.name;
        EXPECT_EQ (findFactoryKit (juce::String (record.name).toUpperCase()), &record - kFactoryKits);
        std::set<juce::String> sounds;
        for (const char* sound : record.sounds)
        {
            EXPECT_EQ (presetNames.count (sound), 1u) << record.name << ": " << sound;
            EXPECT_TRUE (sounds.insert (sound).second) << record.name << " holds " << sound << " twice";
        }
        const KitData kit = makeFactoryKit (record, factoryBank());
        for (int pad = 0; pad < kNumPads; ++pad)
        {
            EXPECT_EQ (kit.pads[size_t (pad)].settings.note, defaultPadSettings (pad).note);
            EXPECT_EQ (kit.pads[size_t (pad)].values.size(), size_t (kNumPadSoundParams)) << record.name << " " << pad;
        }
    }
    EXPECT_EQ (findFactoryKit ("no such kit"), -1);
}

// Every pad of every kit peaks within the range the factory bank spans, and
// within 3 dB of the kit's loudest pad.
TEST (FactoryKits, PadsSitTogether)
{
    double bankLow = 0.0, bankHigh = -200.0;
    for (const auto& preset : factoryBank().presets)
    {
        std::map<juce::String, float> values;
        for (const auto& [id, value] : preset.values.inIdOrder())
            values[id] = value;
        const double peak = dryPeakDb (values);
        bankLow = std::min (bankLow, peak);
        bankHigh = std::max (bankHigh, peak);
    }
    std::printf ("factory bank peaks: %.1f .. %.1f dBFS\n", bankLow, bankHigh);

    for (const auto& record : kFactoryKits)
    {
        const KitData kit = makeFactoryKit (record, factoryBank());
        double low = 0.0, high = -200.0;
        for (const auto& pad : kit.pads)
        {
            const double peak = dryPeakDb (pad.values);
            EXPECT_GE (peak, bankLow) << record.name << ": " << pad.name;
            EXPECT_LE (peak, bankHigh) << record.name << ": " << pad.name;
            low = std::min (low, peak);
            high = std::max (high, peak);
        }
        std::printf ("%-20s pads peak %.1f .. %.1f dBFS\n", record.name, low, high);
        EXPECT_LE (high - low, 3.0) << record.name;
    }
}
} // namespace kavorex
