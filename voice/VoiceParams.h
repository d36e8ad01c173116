#pragma once

#include <cstdint>

namespace kavorex
{
// The integer voice parameters of the current block, derived from the 98 parameter
// values, the engine settings and the internal rate (SynthEngine::updateVoiceParams).
// Formats: Q24 levels, Q30 per-sample multipliers and steps, Q15 gains,
// Q16 pitches (octaves above MIDI note 0), unsigned 32-bit phases.
struct VoiceParams
{
    // tone
    int32_t wave = 0;
    int32_t shape = 0;
    int32_t sdsGain = 0;
    uint32_t triPeak = 0;
    uint64_t triUpScale = 0;
    uint64_t triDownScale = 0;
    uint32_t pulseWidth = 0;
    int32_t stepCount = 4;
    uint32_t sineFold = 0;
    int32_t toneLevel = 0;
    uint32_t overtoneDepth = 0;
    int32_t overtoneRatio = 0;
    int32_t skinLevel = 0;
    int32_t skinRatio = 0;
    int32_t basePitch = 0;
    int32_t keyTrack = 0;

    // pitch bend
    int32_t bendDepth = 0;
    int32_t bendStep = 0;
    int32_t bendDecay = 0;
    int32_t bendCurve = 0;
    int32_t bendVelocity = 0;

    // click
    int32_t clickType = 0;
    int32_t clickLevel = 0;
    uint32_t clickIncrement = 0;
    int32_t clickDecay = 0;
    int32_t clickCoef = 0;

    // noise
    int32_t noiseType = 0;
    int32_t noiseLevel = 0;
    int32_t noiseFilter = 0;
    int32_t noisePitch = 0;
    int32_t noiseReso = 0;
    int32_t sweepDepth = 0;
    int32_t sweepDecay = 0;
    int32_t noiseTrack = 0;
    int32_t noiseAttackStep = 0;
    int32_t noiseDecay = 0;
    int32_t colorPitchA = 0;
    int32_t colorPitchB = 0;
    int32_t colorOctaves = 0;
    int32_t crackleDensity = 0;

    // multi-hit
    int32_t multiCount = 1;
    int32_t multiSpacing = 1;
    int32_t multiSpread = 0;
    bool multiAll = false;
    int32_t burstDecay = 0;

    // amplitude envelope
    int32_t ampAttackStep = 0;
    int32_t holdSamples = 0;
    int32_t ampDecay = 0;
    int32_t ampDecaySlow = 0;
    int32_t ampDecayStep = 0;
    int32_t ampCurve = 0;
    bool gateMode = false;
    int32_t ampRelease = 0;
    int32_t ampVelocity = 0;

    // voice filter
    int32_t filterType = 0;
    int32_t filterPitch = 0;
    int32_t filterReso = 0;
    int32_t filterEnvDepth = 0;
    int32_t filterEnvDecay = 0;
    int32_t filterTrack = 0;

    // drive, reduction, output
    int32_t driveGain = 0;
    bool driveOn = false;
    int32_t bitShift = 0;
    uint32_t rateIncrement = 0;
    int32_t levelGain = 0;
    int32_t panLeft = 0;
    int32_t panRight = 0;
    int32_t engineMode = 0;

    // rate-dependent constants
    uint32_t pitchIncrementBase = 0;
    uint32_t epromIncrementBase = 0;
    int32_t modeSmoothCoef = 0;
    int32_t modeHoldSamples = 1;
};
} // namespace kavorex
