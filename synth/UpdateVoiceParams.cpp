// Turns the 98 parameter values, the engine settings and the internal rate into
// the integer voice parameters of the block. Runs only after a change.

#include "../dsp/FixedPoint.h"
#include "SynthEngine.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwo24 = 16777216.0;
constexpr double kTwo30 = 1073741824.0;
constexpr double kTwo32 = 4294967296.0;

// The EPROM noise table plays 781.25 entries a second at note 0: a rate set
// against note 0's frequency taken to four decimals (8.1758 Hz), so against the
// exact frequency it is 781.2499. Every EPROM sound depends on this ratio.
constexpr double kEpromRateOverNoteZero = 781.25 / 8.1758;

// A frequency as a Q16 pitch above MIDI note 0.
int32_t pitchOf (double hz) noexcept
{
    const double f = hz < 1.0 ? 1.0 : hz;
    return roundToInt32 (65536.0 * std::log2 (f / SynthEngine::kNoteZeroHz));
}

// Per-sample multiplier that brings 1.0 down to -60 dB in ms milliseconds.
int32_t decayOf (double ms, double fs) noexcept
{
    const double n = ms * 0.001 * fs;
    return roundToInt32 (kTwo30 * (n > 1.0 ? std::pow (0.001, 1.0 / n) : 0.001));
}

// Per-sample step of a linear ramp over ms milliseconds.
int32_t stepOf (double ms, double fs) noexcept
{
    const double n = ms * 0.001 * fs;
    return n > 1.0 ? truncToInt32 (kTwo30 / n) : kUnityQ30;
}

int32_t onePoleQ15 (double hz, double fs) noexcept
{
    const double x = 1.0 - std::exp (-2.0 * kPi * hz / fs);
    return x < 0.0 ? 0 : roundToInt32 (32768.0 * x);
}

uint32_t phaseOf (double x) noexcept
{
    const int64_t v = truncToInt64 (x);
    return static_cast<uint32_t> (std::clamp<int64_t> (v, 0, 0xFFFFFFFFll));
}
} // namespace

void SynthEngine::updateVoiceParams() noexcept
{
    voiceParamsDirty = false;
    if (! kitOn)
    {
        // The other pads wait, their changes kept, until the kit is on.
        computeVoiceParams (paramValues, sharedVoiceParams);
        padsToUpdate &= ~1u;
        return;
    }
    for (int pad = 0; pad < kNumPads; ++pad)
        if ((padsToUpdate >> pad) & 1u)
            computeVoiceParams (pad == 0 ? paramValues : extraPadValues[pad - 1],
                                pad == 0 ? sharedVoiceParams : extraPadVoiceParams[pad - 1]);
    padsToUpdate = 0;
}

// values holds at least a pad's sound (indices 0..51): nothing here reads further.
void SynthEngine::computeVoiceParams (const float* values, VoiceParams& p) const noexcept
{
    auto value = [values] (int index) { return clampParamValue (index, values[index]); };
    auto percent = [&value] (int index) { return static_cast<double> (value (index)) / 100.0; };

    const double fs = internalRate;
    const double e = static_cast<double> (modWheel * value (kModAmount)) / 100.0;
    const int dest = truncToInt32 (value (kModDest));
    const double wheelBend = static_cast<double> (static_cast<float> (bendRange) * pitchWheel);
    const double m = percent (kToneShape);
    const double z = std::clamp (percent (kNoiseColor), 0.0, 1.0);

    p.wave = truncToInt32 (value (kToneWave));
    p.shape = truncToInt32 (m * kTwo24);
    p.sdsGain = truncToInt32 ((2.4 * m + 0.8) * kTwo24);
    p.triPeak = std::max<uint32_t> (1, phaseOf ((0.49 * m + 0.5) * 4294967295.0));
    // Exact integer quotients: a double division could round up across an integer.
    p.triUpScale = (uint64_t { 1 } << 56) / p.triPeak;
    p.triDownScale = (uint64_t { 1 } << 56) / ((uint64_t { 1 } << 32) - p.triPeak);
    p.pulseWidth = phaseOf ((0.5 - 0.45 * m) * 4294967295.0);
    p.stepCount = std::max (4, truncToInt32 (32.0 - 28.0 * m)) & ~1;
    p.sineFold = phaseOf (0.35 * m * kTwo32);
    p.toneLevel = truncToInt32 (percent (kToneLevel) * kTwo24);
    p.overtoneDepth = phaseOf (percent (kToneOver) * 0.45 * kTwo32);
    p.overtoneRatio = truncToInt32 (value (kToneOverRat) * 65536.0);
    p.skinLevel = truncToInt32 (percent (kSkinLevel) * kTwo24);
    p.skinRatio = truncToInt32 (value (kSkinRatio) * 65536.0);
    p.basePitch =
        pitchOf (value (kTonePitch)) + truncToInt32 ((wheelBend + (dest == 1 ? 12.0 * e : 0.0)) / 12.0 * 65536.0);
    p.keyTrack = truncToInt32 (percent (kToneTrack) * 65536.0);

    p.bendDepth = truncToInt32 (value (kBendAmount) * (dest == 0 ? 1.0 + e : 1.0) / 12.0 * 65536.0);
    p.bendStep = stepOf (value (kBendTime), fs);
    p.bendDecay = decayOf (value (kBendTime), fs);
    p.bendCurve = truncToInt32 (percent (kBendCurve) * 32768.0);
    p.bendVelocity = truncToInt32 (percent (kBendVel) * 32768.0);

    const double clickTone = value (kClickTone);
    p.clickType = truncToInt32 (value (kClickType));
    p.clickLevel = truncToInt32 (percent (kClickLevel) * kTwo24 * 1.5);
    p.clickIncrement = phaseOf (std::min (clickTone, 0.45 * fs) * kTwo32 / fs);
    p.clickDecay = decayOf (4.0 * value (kClickDecay), fs);
    p.clickCoef = onePoleQ15 (std::min (clickTone, 0.49 * fs), fs);

    const double noiseDecayMs = value (kNoiseDecay);
    const double decayScale = dest == 4 ? std::exp2 (2.0 * e) : 1.0;
    const float noiseAttack = value (kNoiseAttack);
    p.noiseType = truncToInt32 (value (kNoiseType));
    p.noiseLevel = truncToInt32 (percent (kNoiseLevel) * 2.0 * kTwo24);
    p.noiseFilter = truncToInt32 (value (kNoiseFilter));
    p.noisePitch = pitchOf (value (kNoiseCutoff)) + (dest == 2 ? truncToInt32 (4.0 * e * 65536.0) : 0)
                   + truncToInt32 (wheelBend / 12.0 * 65536.0 * value (kNoiseTrack) / 100.0);
    p.noiseReso = truncToInt32 (percent (kNoiseReso) * kTwo24);
    p.sweepDepth = truncToInt32 (value (kNoiseSweep) * 65536.0);
    p.sweepDecay = decayOf (value (kNoiseSwTime), fs);
    p.noiseTrack = truncToInt32 (percent (kNoiseTrack) * 65536.0);
    p.noiseAttackStep = stepOf (noiseAttack > 0.05f ? noiseAttack : 0.05f, fs);
    p.noiseDecay = decayOf (noiseDecayMs * decayScale, fs);
    p.colorPitchA = pitchOf (300.0 * std::pow (180.0, z));
    p.colorPitchB = pitchOf (120.0 * std::pow (35.0 / 3.0, z));
    p.colorOctaves = truncToInt32 ((z - 0.5) * 4.0 * 65536.0) + 5 * 65536;
    p.crackleDensity = truncToInt32 (std::pow (625.0, z) * 0.0004 * 44100.0 / fs * 2147483647.0);

    const double multiSpace = value (kMultiSpace);
    const double spacing = multiSpace * 0.001 * fs;
    p.multiCount = truncToInt32 (value (kMultiCount));
    p.multiSpacing = spacing > 1.0 ? truncToInt32 (spacing) : 1;
    p.multiSpread = truncToInt32 (percent (kMultiSpread) * 32768.0);
    p.multiAll = value (kMultiTarget) > 0.5f;
    p.burstDecay = decayOf (std::min (1.6 * multiSpace, noiseDecayMs), fs);

    const float ampAttack = value (kAmpAttack);
    const double ampDecayMs = value (kAmpDecay) * decayScale;
    p.ampAttackStep = stepOf (ampAttack > 0.02f ? ampAttack : 0.02f, fs);
    p.holdSamples = truncToInt32 (value (kAmpHold) * 0.001 * fs);
    p.ampDecay = decayOf (ampDecayMs, fs);
    p.ampDecaySlow = decayOf (2.0 * ampDecayMs, fs);
    p.ampDecayStep = stepOf (ampDecayMs, fs);
    p.ampCurve = truncToInt32 (percent (kAmpCurve) * 32768.0);
    p.gateMode = value (kAmpMode) > 0.5f;
    p.ampRelease = decayOf (value (kAmpRelease), fs);
    p.ampVelocity = truncToInt32 (percent (kAmpVel) * 32768.0);

    p.filterType = truncToInt32 (value (kFiltType));
    p.filterPitch = pitchOf (value (kFiltCutoff)) + (dest == 3 ? truncToInt32 (4.0 * e * 65536.0) : 0);
    p.filterReso = truncToInt32 (percent (kFiltReso) * kTwo24);
    p.filterEnvDepth = truncToInt32 (value (kFiltEnv) * 65536.0);
    p.filterEnvDecay = decayOf (value (kFiltDecay), fs);
    p.filterTrack = truncToInt32 (percent (kFiltTrack) * 65536.0);

    const double drive = percent (kDrive) + (dest == 5 ? e : 0.0);
    // 2/3 (clean) up to 20/3 of full scale into the saturator.
    p.driveGain = truncToInt32 ((1.0 + 9.0 * std::clamp (drive, 0.0, 1.0)) * (2.0 / 3.0) * kTwo24);
    p.driveOn = drive < 0.0 ? false : (drive > 1.0 ? true : drive > 0.001);

    const double bits = value (kBits) - (dest == 6 ? 10.0 * e : 0.0);
    if (bits < 4.0)
        p.bitShift = 21;
    else if (bits > 16.0 || bits >= 15.99)
        p.bitShift = 0;
    else
        p.bitShift = 25 - roundToInt32 (bits);

    const double rate = value (kRate);
    p.rateIncrement = (rate >= 0.999 * fs || rate >= 47999.0) ? 0u : phaseOf (rate * kTwo32 / fs);

    const double theta = (value (kPan) / 100.0 + 1.0) * kPi / 4.0;
    p.levelGain = truncToInt32 (percent (kLevel) * 32768.0);
    p.panLeft = truncToInt32 (std::cos (theta) * 32768.0 * 1.4142 * 0.999);
    p.panRight = truncToInt32 (std::sin (theta) * 32768.0 * 1.4142 * 0.999);
    p.engineMode = engineMode;

    // The phase increment of MIDI note 0, and the EPROM table's increment there
    // (Q16 entries per sample).
    p.pitchIncrementBase = static_cast<uint32_t> (roundToInt64 (kTwo32 * SynthEngine::kNoteZeroHz / fs));
    p.epromIncrementBase =
        static_cast<uint32_t> (roundToInt64 (SynthEngine::kNoteZeroHz * 65536.0 / fs * kEpromRateOverNoteZero));
    p.modeSmoothCoef = onePoleQ15 (std::min (11000.0, 0.49 * fs), fs);
    p.modeHoldSamples = std::max (1, roundToInt32 (fs / 22050.0));
}
} // namespace kavorex
