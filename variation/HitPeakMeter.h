#pragma once

#include "SoundValues.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kavorex
{
class SynthEngine;

// The peak of a sound's hit, in dB against full scale: the loudest sample of
// the voice alone (before the master section) at note 60 and velocity 100,
// over the part of the hit that can hold its peak: the attack, the hold and
// the repeats, and 80 ms more. The same sound always measures the same.
class HitPeakMeter
{
public:
    HitPeakMeter();
    ~HitPeakMeter();

    double peakDb (const SoundValues& sound);

    static constexpr double kSilentDb = -200.0;
    static constexpr int kRate = 48000;

private:
    std::unique_ptr<SynthEngine> engine;
    std::vector<int32_t> left, right;
};
} // namespace kavorex
