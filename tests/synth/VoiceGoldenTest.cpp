#include "../GoldenLines.h"
#include "../SimdLevels.h"
#include "VoiceTestRig.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kavorex
{
// Short renders of one voice per wave and per noise type, compared bit for bit
// with stored data (tests/data/voice_golden.txt), on every voice path (the
// single voice is sent through the lanes too).

namespace
{
constexpr int kGoldenSamples = 1024;
constexpr int kShownSamples = 16;

struct GoldenCase
{
    std::string name;
    std::vector<std::pair<int, float>> params;
    int engineMode;
};

std::vector<GoldenCase> goldenCases()
{
    const std::pair<int, float> noNoise { kNoiseLevel, 0.0f }, noTone { kToneLevel, 0.0f };
    return {
        { "wave-sine",
          { { kToneWave, 0.0f }, { kToneShape, 60.0f }, { kToneOver, 40.0f }, { kSkinLevel, 50.0f }, noNoise },
          0 },
        { "wave-triangle",
          { { kToneWave, 1.0f }, { kToneShape, 70.0f }, { kFiltType, 2.0f }, { kFiltEnv, 2.0f }, noNoise },
          0 },
        { "wave-sds-tri", { { kToneWave, 2.0f }, { kClickType, 2.0f }, { kClickLevel, 80.0f } }, 0 },
        { "wave-saw", { { kToneWave, 3.0f }, { kToneShape, 50.0f }, { kTonePitch, 900.0f }, noNoise }, 1 },
        { "wave-pulse", { { kToneWave, 4.0f }, { kToneShape, 30.0f }, { kBits, 8.0f }, { kRate, 12000.0f } }, 2 },
        { "wave-stepped", { { kToneWave, 5.0f }, { kToneShape, 20.0f }, { kDrive, 80.0f }, { kClickType, 1.0f } }, 0 },
        { "noise-white", { noTone, { kNoiseType, 0.0f }, { kNoiseLevel, 100.0f }, { kNoiseSweep, 3.0f } }, 0 },
        { "noise-pink", { noTone, { kNoiseType, 1.0f }, { kNoiseLevel, 100.0f }, { kNoiseFilter, 1.0f } }, 0 },
        { "noise-digital",
          { noTone, { kNoiseType, 2.0f }, { kNoiseLevel, 100.0f }, { kNoiseFilter, 2.0f }, { kNoiseReso, 70.0f } },
          0 },
        { "noise-metal",
          { noTone, { kNoiseType, 3.0f }, { kNoiseLevel, 100.0f }, { kNoiseFilter, 3.0f }, { kNoiseCutoff, 6000.0f } },
          0 },
        { "noise-crackle", { noTone, { kNoiseType, 4.0f }, { kNoiseLevel, 100.0f }, { kNoiseColor, 90.0f } }, 0 },
        { "noise-eprom",
          { noTone, { kNoiseType, 5.0f }, { kNoiseLevel, 100.0f }, { kNoiseFilter, 1.0f }, { kFiltType, 1.0f } },
          0 },
        { "noise-ring",
          { noTone, { kNoiseType, 6.0f }, { kNoiseLevel, 100.0f }, { kMultiCount, 3.0f }, { kMultiSpace, 2.0f } },
          0 },
    };
}

std::string renderGolden (const GoldenCase& c)
{
    VoiceRig rig;
    for (const auto& [index, value] : c.params)
        rig.set (index, value);
    rig.engine.setEngineMode (c.engineMode);
    rig.engine.setFewestVoicesForLanes (1);
    rig.play (62, 100);
    std::vector<int32_t> left (kGoldenSamples), right (kGoldenSamples);
    rig.engine.renderVoices (left.data(), right.data(), kGoldenSamples);

    uint64_t hash = 14695981039346656037ull; // FNV-1a over both channels
    for (const auto* channel : { &left, &right })
        for (int32_t s : *channel)
            for (int byte = 0; byte < 4; ++byte)
                hash = (hash ^ ((static_cast<uint32_t> (s) >> (8 * byte)) & 0xFFu)) * 1099511628211ull;

    std::ostringstream line;
    line << c.name << ' ' << std::hex << hash << std::dec;
    for (int i = 0; i < kShownSamples; ++i)
        line << ' ' << left[static_cast<size_t> (i * (kGoldenSamples / kShownSamples) + 3)];
    return line.str();
}
} // namespace

TEST (VoiceGolden, RendersMatchTheStoredData)
{
    for (SimdLevel path : runnableSimdLevels())
    {
        SCOPED_TRACE (simdLevelName (path));
        SimdLevelScope scope (path);
        std::vector<std::pair<std::string, std::string>> lines;
        for (const auto& c : goldenCases())
            lines.emplace_back (c.name, renderGolden (c));
        expectGoldenLines ("voice_golden.txt", lines);
    }
}
} // namespace kavorex
