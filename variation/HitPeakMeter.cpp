#include "HitPeakMeter.h"

#include "../synth/SynthEngine.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kavorex
{
namespace
{
constexpr int kChunk = 256;            // internal-rate samples rendered at a time
constexpr double kAfterOnsetMs = 80.0; // after the attack, hold and repeats
constexpr double kFullScale = 16777216.0;
} // namespace

HitPeakMeter::HitPeakMeter() : engine (std::make_unique<SynthEngine>())
{
    engine->prepare (kRate, 512);
    for (int i = 0; i < kNumParams; ++i)
        engine->setParameter (i, kParamSpecs[i].defaultValue);
    left.resize (kChunk);
    right.resize (kChunk);
}

HitPeakMeter::~HitPeakMeter() = default;

double HitPeakMeter::peakDb (const SoundValues& sound)
{
    engine->allSoundOff();
    engine->restartNoteSeeds();
    for (int row = 0; row < kNumPadSoundParams; ++row)
        engine->setParameter (row, sound[static_cast<size_t> (row)]);
    engine->updateVoiceParams();
    engine->noteOn (60, 100);

    const double onsetMs = sound[kAmpAttack] + sound[kAmpHold]
                           + (std::lround (sound[kMultiCount]) - 1) * static_cast<double> (sound[kMultiSpace]);
    const auto window = static_cast<long> ((onsetMs + kAfterOnsetMs) * 0.001 * engine->internalSampleRate());

    int64_t peak = 0;
    for (long done = 0; done < window && engine->anyVoiceActive(); done += kChunk)
    {
        std::fill (left.begin(), left.end(), 0);
        std::fill (right.begin(), right.end(), 0);
        engine->renderVoices (left.data(), right.data(), kChunk);
        for (int i = 0; i < kChunk; ++i)
            peak = std::max ({ peak, std::abs (int64_t { left[static_cast<size_t> (i)] }),
                               std::abs (int64_t { right[static_cast<size_t> (i)] }) });
    }
    engine->allSoundOff();
    return peak == 0 ? kSilentDb : 20.0 * std::log10 (static_cast<double> (peak) / kFullScale);
}
} // namespace kavorex
