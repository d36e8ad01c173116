#pragma once

// Acoustic measures of a rendered sound, used by the bank report and the
// factory sound check. Plain C++, no framework.

#include <vector>

namespace kavorex
{
struct SoundMeasures
{
    double peakDb = -200.0;     // highest sample of either channel, dBFS
    double loudnessDb = -200.0; // RMS over the sounding part, dBFS
    double lengthMs = 0.0;      // time until the sound stays below -60 dBFS
    double centroidHz = 0.0;    // energy-weighted spectral centroid of the sounding part
    double pitchHz = 0.0;       // strongest spectral peak between 30 Hz and 5 kHz; 0 when none stands out
    double highShare = 0.0;     // share of the energy above 4 kHz (0..1)
    double lowShare = 0.0;      // share of the energy below 150 Hz (0..1)
    bool finite = true;         // no NaN or infinity anywhere
};

// Measures a stereo sound (both channels the same length) at the given rate.
SoundMeasures measureSound (const std::vector<float>& left, const std::vector<float>& right, double sampleRate);
} // namespace kavorex
