// Every factory preset, played through the processor on note 60 at velocity
// 100, is a finished sound of its category at the bank's common level.

#include "../plugin/ProcessorTestUtils.h"
#include "SoundMeasures.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace kavorex
{
namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr double kHoldSeconds = 1.0;   // note-off after this ("Gate" sounds release)
constexpr double kWindowSeconds = 2.0; // longest render

// What each category must measure like (0 where nothing is asked).
struct CategoryExpectation
{
    const char* category;
    double maxCentroidHz, minCentroidHz; // spectral centroid, weighted by energy
    double minLowShare, maxLowShare;     // energy below 150 Hz
    double minHighShare;                 // energy above 4 kHz
    double minPitchHz, maxPitchHz;       // a clear pitch in this range
};

const CategoryExpectation kExpectations[] = {
    //  category  centroid max/min  low share min/max  high share  pitch min/max
    { "Kick", 1200, 0, 0.8, 1.0, 0.0, 30, 120 }, { "Tom", 4500, 0, 0.0, 1.0, 0.0, 60, 450 },
    { "Snare", 0, 1500, 0.0, 0.7, 0.08, 0, 0 }, // wires, cracks or a woody click above 4 kHz
    { "Hat", 0, 2500, 0.0, 0.05, 0.25, 0, 0 },  // a ride bell's tone sits near 2 kHz
    { "Clap", 0, 2000, 0.0, 0.1, 0.08, 0, 0 },   { "FX", 0, 0, 0.0, 1.0, 0.0, 0, 0 },
    { "Synth", 0, 0, 0.0, 1.0, 0.0, 30, 2000 },
};

// Sounds meant to outlast the render window: reversed reverbs swell towards
// their end. Everything else must have died away (24 dB below its peak) by then.
const std::set<std::string> kLongSounds = { "REVERSE CRASH", "REVERSE CYMBAL", "REVERSE BOOM" };

const CategoryExpectation& expectationFor (const std::string& category)
{
    for (const auto& e : kExpectations)
        if (category == e.category)
            return e;
    return kExpectations[5];
}

struct Render
{
    std::vector<float> left, right;
};

Render play (KavorexProcessor& processor, int preset)
{
    processor.prepareToPlay (kSampleRate, kBlock); // starts from silence: no tail of the previous preset
    processor.presets().loadPreset (preset);
    processor.engineForTesting().restartNoteSeeds(); // the noise seeds of a fresh instance's first note
    Render r;
    const int blocks = static_cast<int> (kWindowSeconds * kSampleRate) / kBlock;
    const int noteOffBlock = static_cast<int> (kHoldSeconds * kSampleRate) / kBlock;
    int quietBlocks = 0;
    for (int b = 0; b < blocks && quietBlocks < 24; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);
        if (b == noteOffBlock)
            midi.addEvent (juce::MidiMessage::noteOff (1, 60), 0);
        const auto buffer = renderBlock (processor, 2, kBlock, midi);
        float peak = 0.0f;
        for (int i = 0; i < kBlock; ++i)
        {
            r.left.push_back (buffer.getSample (0, i));
            r.right.push_back (buffer.getSample (1, i));
            peak = std::max ({ peak, std::abs (buffer.getSample (0, i)), std::abs (buffer.getSample (1, i)) });
        }
        quietBlocks = (! processor.engine().anyVoiceActive() && peak < 3.0e-5f) ? quietBlocks + 1 : 0;
    }
    return r;
}

// RMS level in dBFS of the last 100 ms.
double tailDb (const Render& r)
{
    const size_t n = std::min<size_t> (r.left.size(), static_cast<size_t> (0.1 * kSampleRate));
    double sum = 0.0;
    for (size_t i = r.left.size() - n; i < r.left.size(); ++i)
        sum += 0.5 * (r.left[i] * r.left[i] + r.right[i] * r.right[i]);
    const double rms = std::sqrt (sum / static_cast<double> (n));
    return rms > 1e-10 ? 20.0 * std::log10 (rms) : -200.0;
}
} // namespace

TEST (FactorySound, EveryPresetSoundsLikeItsCategory)
{
    KavorexProcessor processor;
    for (int p = 0; p < kNumFactoryPresets; ++p)
    {
        const auto& record = kFactoryPresets[p];
        SCOPED_TRACE (record.name);
        const auto r = play (processor, p);
        const auto m = measureSound (r.left, r.right, kSampleRate);
        const auto& e = expectationFor (record.category);

        ASSERT_TRUE (m.finite);
        EXPECT_GT (m.peakDb, -4.5) << "level";
        EXPECT_LT (m.peakDb, -0.25) << "level";
        if (kLongSounds.count (record.name) == 0)
        {
            EXPECT_LT (tailDb (r), m.peakDb - 24.0) << "still sounding at the end of the window";
        }
        if (e.maxCentroidHz > 0)
        {
            EXPECT_LT (m.centroidHz, e.maxCentroidHz);
        }
        EXPECT_GE (m.centroidHz, e.minCentroidHz);
        EXPECT_GE (m.lowShare, e.minLowShare);
        EXPECT_LE (m.lowShare, e.maxLowShare);
        EXPECT_GE (m.highShare, e.minHighShare);
        if (e.maxPitchHz > 0)
        {
            EXPECT_GE (m.pitchHz, e.minPitchHz) << "pitch";
            EXPECT_LE (m.pitchHz, e.maxPitchHz) << "pitch";
        }
    }
}
} // namespace kavorex
