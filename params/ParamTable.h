#pragma once

#include <string_view>

namespace kavorex
{
// The 98 host parameters, defined once. A row's position is its parameter index,
// the handle used by the host layout, the engine, presets and the editor.
// Plain C++: the DSP library reads parameter values by index without any framework.

enum class ParamKind : int
{
    Float = 0,
    Int = 1,
    Choice = 2,
    Bool = 3
};

struct ParamSpec
{
    int index;
    const char* id;
    const char* name;
    ParamKind kind;
    float min;
    float max;
    float defaultValue;
    float skewCentre; // plain value at the middle of the knob travel; 0 = linear
    const char* unit;
    const char* choices; // choice names joined with '|'
};

constexpr int kNumParams = 98;

extern const ParamSpec kParamSpecs[kNumParams];

// Index of the row with this id, or -1.
int findParamIndex (const char* id);

enum ParamIndex : int
{
    kToneWave,
    kTonePitch,
    kToneTrack,
    kToneShape,
    kToneLevel,
    kToneOver,
    kToneOverRat,
    kSkinLevel,
    kSkinRatio,
    kBendAmount,
    kBendTime,
    kBendCurve,
    kBendVel,
    kClickType,
    kClickLevel,
    kClickTone,
    kClickDecay,
    kNoiseType,
    kNoiseLevel,
    kNoiseColor,
    kNoiseFilter,
    kNoiseCutoff,
    kNoiseReso,
    kNoiseSweep,
    kNoiseSwTime,
    kNoiseTrack,
    kNoiseAttack,
    kNoiseDecay,
    kMultiCount,
    kMultiSpace,
    kMultiSpread,
    kMultiTarget,
    kAmpAttack,
    kAmpHold,
    kAmpDecay,
    kAmpCurve,
    kAmpMode,
    kAmpRelease,
    kAmpVel,
    kFiltType,
    kFiltCutoff,
    kFiltReso,
    kFiltEnv,
    kFiltDecay,
    kFiltTrack,
    kDrive,
    kBits,
    kRate,
    kModDest,
    kModAmount,
    kLevel,
    kPan,
    kEqOn,
    kEqLcFreq,
    kEqLcSlope,
    kEqLowFreq,
    kEqLowGain,
    kEqB1Freq,
    kEqB1Gain,
    kEqB1Q,
    kEqB2Freq,
    kEqB2Gain,
    kEqB2Q,
    kEqB3Freq,
    kEqB3Gain,
    kEqB3Q,
    kEqB4Freq,
    kEqB4Gain,
    kEqB4Q,
    kEqHighFreq,
    kEqHighGain,
    kEqHcFreq,
    kEqHcSlope,
    kEqPos,
    kCompOn,
    kCompThresh,
    kCompRatio,
    kCompAttack,
    kCompRelease,
    kCompMakeup,
    kCompMix,
    kLimOn,
    kLimDrive,
    kLimCeiling,
    kLimRelease,
    kRevOn,
    kRevType,
    kRevPredelay,
    kRevSize,
    kRevDecay,
    kRevDiffusion,
    kRevHiDamp,
    kRevLowCut,
    kRevHighCut,
    kRevColor,
    kRevAmount,
    kRevDry,
    kMasterVol
};

static_assert (kMasterVol == kNumParams - 1, "one enumerator per parameter row");

// The value clamped to the row's range; a NaN becomes the row's default.
// The engine reads every value through this so that no host value can push the
// integer arithmetic out of its range.
float clampParamValue (int index, float value) noexcept;

// A choice row's option by number (held to the row's options), as the host and
// the menus show it; empty for a row without choices.
std::string_view choiceName (int index, int option) noexcept;
// The same for the narrow blocks of the signal-flow view, which shorten a few.
std::string_view shortChoiceName (int index, int option) noexcept;
} // namespace kavorex
