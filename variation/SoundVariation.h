#pragma once

#include "HitPeakMeter.h"
#include "SoundSpans.h"

#include <map>
#include <vector>

namespace kavorex
{
// How far Vary moves a sound.
enum class VaryAmount
{
    Small,
    Medium,
    Large
};

// New sounds from a bank's (the factory bank's) own: Randomize draws one of a
// category, Vary moves one around where it is. Both trim the level so that
// the hit peaks where the bank's sounds peak (HitPeakMeter), and both are
// reproducible: the same seed gives the same sound.
class SoundVariation
{
public:
    explicit SoundVariation (Bank bank);

    // Every row drawn within the span the category's sounds use (a number at
    // even travel between its lowest and highest, a choice among the options
    // they take); then the level set so the hit peaks at the category's middle
    // peak. Draws whose peak no level can bring into the bank's range are drawn again.
    SoundValues randomize (const juce::String& category, juce::int64 seed);

    // Each number moved by up to a share of its knob travel (about 4, 10 or 22 %),
    // except at an end of its range, where a layer that is off or a stage that
    // is bypassed stays so; a medium or large step also redraws a few choices
    // among the category's options. The pan stays, and the level keeps the
    // hit's peak (held within the bank's range).
    SoundValues vary (const SoundValues& sound, VaryAmount amount, const juce::String& category, juce::int64 seed);

    struct PeakRange
    {
        double low = 0.0, high = 0.0;
    };
    // The lowest and highest peak of the bank's sounds.
    PeakRange bankPeakRange();
    double peakDb (const SoundValues& sound) { return meter.peakDb (sound); }

    static constexpr int kMaxDraws = 32;

private:
    const Bank bank;
    HitPeakMeter meter;
    std::map<juce::String, SoundSpans> spansByCategory;
    std::map<juce::String, double> middlePeakByCategory;
    bool peaksMeasured = false;
    PeakRange range;

    const SoundSpans& spansOf (const juce::String& category);
    void measureBankPeaks();
    // The category's middle peak; the whole bank's for a category it does not know.
    double middlePeakOf (const juce::String& category) const;
    // The level that moves the sound's peak to `targetDb`, or a negative level when none within 0..100 % does.
    float levelForPeak (const SoundValues& sound, double targetDb);
};
} // namespace kavorex
