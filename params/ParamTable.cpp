#include "ParamTable.h"

#include <algorithm>
#include <cstring>

namespace kavorex
{
// One row a line, the columns aligned.
// clang-format off
const ParamSpec kParamSpecs[kNumParams] = {
    {  0, "toneWave", "Wave", ParamKind::Choice, 0.0f, 5.0f, 2.0f, 0.0f, "", "Sine|Triangle|SDS Tri|Saw|Pulse|Stepped" },
    {  1, "tonePitch", "Pitch", ParamKind::Float, 20.0f, 2000.0f, 120.0f, 160.0f, "Hz", "" },
    {  2, "toneTrack", "Key Track", ParamKind::Float, 0.0f, 100.0f, 100.0f, 0.0f, "%", "" },
    {  3, "toneShape", "Shape", ParamKind::Float, 0.0f, 100.0f, 25.0f, 0.0f, "%", "" },
    {  4, "toneLevel", "Tone Lvl", ParamKind::Float, 0.0f, 100.0f, 80.0f, 0.0f, "%", "" },
    {  5, "toneOver", "Overtone", ParamKind::Float, 0.0f, 100.0f, 0.0f, 0.0f, "%", "" },
    {  6, "toneOverRat", "OT Ratio", ParamKind::Float, 0.25f, 8.0f, 1.5f, 1.5f, "x", "" },
    {  7, "skinLevel", "Skin 2", ParamKind::Float, 0.0f, 100.0f, 0.0f, 0.0f, "%", "" },
    {  8, "skinRatio", "Skin Ratio", ParamKind::Float, 0.5f, 4.0f, 1.47f, 1.5f, "x", "" },
    {  9, "bendAmount", "Bend", ParamKind::Float, -24.0f, 48.0f, 12.0f, 0.0f, "st", "" },
    { 10, "bendTime", "Bend Time", ParamKind::Float, 2.0f, 3000.0f, 150.0f, 180.0f, "ms", "" },
    { 11, "bendCurve", "Curve", ParamKind::Float, 0.0f, 100.0f, 60.0f, 0.0f, "%", "" },
    { 12, "bendVel", "Bend Vel", ParamKind::Float, 0.0f, 100.0f, 30.0f, 0.0f, "%", "" },
    { 13, "clickType", "Click", ParamKind::Choice, 0.0f, 2.0f, 0.0f, 0.0f, "", "Pulse|Noise|Blip" },
    { 14, "clickLevel", "Click Lvl", ParamKind::Float, 0.0f, 100.0f, 30.0f, 0.0f, "%", "" },
    { 15, "clickTone", "Click Tone", ParamKind::Float, 200.0f, 12000.0f, 3000.0f, 2000.0f, "Hz", "" },
    { 16, "clickDecay", "Click Dcy", ParamKind::Float, 0.2f, 30.0f, 2.0f, 3.0f, "ms", "" },
    { 17, "noiseType", "Noise", ParamKind::Choice, 0.0f, 6.0f, 0.0f, 0.0f, "", "White|Pink|Digital|Metal|Crackle|EPROM|Ring" },
    { 18, "noiseLevel", "Noise Lvl", ParamKind::Float, 0.0f, 100.0f, 30.0f, 0.0f, "%", "" },
    { 19, "noiseColor", "Color", ParamKind::Float, 0.0f, 100.0f, 50.0f, 0.0f, "%", "" },
    { 20, "noiseFilter", "Filter", ParamKind::Choice, 0.0f, 3.0f, 0.0f, 0.0f, "", "LP24|LP12|BP|HP" },
    { 21, "noiseCutoff", "N.Freq", ParamKind::Float, 30.0f, 18000.0f, 4000.0f, 1500.0f, "Hz", "" },
    { 22, "noiseReso", "N.Reso", ParamKind::Float, 0.0f, 100.0f, 10.0f, 0.0f, "%", "" },
    { 23, "noiseSweep", "N.Sweep", ParamKind::Float, -6.0f, 6.0f, 0.0f, 0.0f, "oct", "" },
    { 24, "noiseSwTime", "Sweep Time", ParamKind::Float, 2.0f, 3000.0f, 120.0f, 180.0f, "ms", "" },
    { 25, "noiseTrack", "N.Track", ParamKind::Float, 0.0f, 100.0f, 50.0f, 0.0f, "%", "" },
    { 26, "noiseAttack", "N.Attack", ParamKind::Float, 0.0f, 200.0f, 0.0f, 10.0f, "ms", "" },
    { 27, "noiseDecay", "N.Decay", ParamKind::Float, 5.0f, 5000.0f, 200.0f, 300.0f, "ms", "" },
    { 28, "multiCount", "Count", ParamKind::Int, 1.0f, 8.0f, 1.0f, 0.0f, "", "" },
    { 29, "multiSpace", "Spacing", ParamKind::Float, 2.0f, 60.0f, 10.0f, 12.0f, "ms", "" },
    { 30, "multiSpread", "Spread", ParamKind::Float, 0.0f, 100.0f, 20.0f, 0.0f, "%", "" },
    { 31, "multiTarget", "Target", ParamKind::Choice, 0.0f, 1.0f, 0.0f, 0.0f, "", "Noise|All" },
    { 32, "ampAttack", "Attack", ParamKind::Float, 0.0f, 300.0f, 0.5f, 10.0f, "ms", "" },
    { 33, "ampHold", "Hold", ParamKind::Float, 0.0f, 1000.0f, 0.0f, 50.0f, "ms", "" },
    { 34, "ampDecay", "Decay", ParamKind::Float, 5.0f, 8000.0f, 400.0f, 400.0f, "ms", "" },
    { 35, "ampCurve", "Curve", ParamKind::Float, 0.0f, 100.0f, 50.0f, 0.0f, "%", "" },
    { 36, "ampMode", "Mode", ParamKind::Choice, 0.0f, 1.0f, 0.0f, 0.0f, "", "One Shot|Gate" },
    { 37, "ampRelease", "Release", ParamKind::Float, 5.0f, 5000.0f, 150.0f, 200.0f, "ms", "" },
    { 38, "ampVel", "Velocity", ParamKind::Float, 0.0f, 100.0f, 70.0f, 0.0f, "%", "" },
    { 39, "filtType", "Type", ParamKind::Choice, 0.0f, 3.0f, 0.0f, 0.0f, "", "Off|LP|BP|HP" },
    { 40, "filtCutoff", "Cutoff", ParamKind::Float, 30.0f, 18000.0f, 12000.0f, 1500.0f, "Hz", "" },
    { 41, "filtReso", "Reso", ParamKind::Float, 0.0f, 100.0f, 0.0f, 0.0f, "%", "" },
    { 42, "filtEnv", "Env", ParamKind::Float, -6.0f, 6.0f, 0.0f, 0.0f, "oct", "" },
    { 43, "filtDecay", "F.Decay", ParamKind::Float, 5.0f, 5000.0f, 200.0f, 300.0f, "ms", "" },
    { 44, "filtTrack", "F.Track", ParamKind::Float, 0.0f, 100.0f, 0.0f, 0.0f, "%", "" },
    { 45, "drive", "Drive", ParamKind::Float, 0.0f, 100.0f, 10.0f, 0.0f, "%", "" },
    { 46, "bits", "Bits", ParamKind::Int, 4.0f, 16.0f, 16.0f, 0.0f, "bit", "" },
    { 47, "rate", "Rate", ParamKind::Float, 1000.0f, 48000.0f, 48000.0f, 12000.0f, "Hz", "" },
    { 48, "modDest", "Mod Dest", ParamKind::Choice, 0.0f, 6.0f, 0.0f, 0.0f, "", "Bend|Pitch|Noise Freq|Filter|Decay|Drive|Bits" },
    { 49, "modAmount", "Mod Amt", ParamKind::Float, -100.0f, 100.0f, 50.0f, 0.0f, "%", "" },
    { 50, "level", "Level", ParamKind::Float, 0.0f, 100.0f, 80.0f, 0.0f, "%", "" },
    { 51, "pan", "Pan", ParamKind::Float, -100.0f, 100.0f, 0.0f, 0.0f, "", "" },
    { 52, "eqOn", "EQ", ParamKind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "", "" },
    { 53, "eqLcFreq", "Freq", ParamKind::Float, 20.0f, 1000.0f, 30.0f, 120.0f, "Hz", "" },
    { 54, "eqLcSlope", "Slope", ParamKind::Choice, 0.0f, 2.0f, 0.0f, 0.0f, "", "Off|12 dB|24 dB" },
    { 55, "eqLowFreq", "Freq", ParamKind::Float, 30.0f, 800.0f, 100.0f, 140.0f, "Hz", "" },
    { 56, "eqLowGain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 57, "eqB1Freq", "Freq", ParamKind::Float, 30.0f, 16000.0f, 200.0f, 1000.0f, "Hz", "" },
    { 58, "eqB1Gain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 59, "eqB1Q", "Q", ParamKind::Float, 0.2f, 12.0f, 1.0f, 1.2f, "", "" },
    { 60, "eqB2Freq", "Freq", ParamKind::Float, 30.0f, 16000.0f, 700.0f, 1000.0f, "Hz", "" },
    { 61, "eqB2Gain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 62, "eqB2Q", "Q", ParamKind::Float, 0.2f, 12.0f, 1.0f, 1.2f, "", "" },
    { 63, "eqB3Freq", "Freq", ParamKind::Float, 30.0f, 16000.0f, 2000.0f, 1000.0f, "Hz", "" },
    { 64, "eqB3Gain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 65, "eqB3Q", "Q", ParamKind::Float, 0.2f, 12.0f, 1.0f, 1.2f, "", "" },
    { 66, "eqB4Freq", "Freq", ParamKind::Float, 30.0f, 16000.0f, 5000.0f, 1000.0f, "Hz", "" },
    { 67, "eqB4Gain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 68, "eqB4Q", "Q", ParamKind::Float, 0.2f, 12.0f, 1.0f, 1.2f, "", "" },
    { 69, "eqHighFreq", "Freq", ParamKind::Float, 1000.0f, 18000.0f, 8000.0f, 5000.0f, "Hz", "" },
    { 70, "eqHighGain", "Gain", ParamKind::Float, -18.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 71, "eqHcFreq", "Freq", ParamKind::Float, 1000.0f, 20000.0f, 18000.0f, 6000.0f, "Hz", "" },
    { 72, "eqHcSlope", "Slope", ParamKind::Choice, 0.0f, 2.0f, 0.0f, 0.0f, "", "Off|12 dB|24 dB" },
    { 73, "eqPos", "EQ Position", ParamKind::Choice, 0.0f, 1.0f, 0.0f, 0.0f, "", "Pre Reverb|Post Reverb" },
    { 74, "compOn", "Comp", ParamKind::Bool, 0.0f, 1.0f, 0.0f, 0.0f, "", "" },
    { 75, "compThresh", "Thresh", ParamKind::Float, -48.0f, 0.0f, -18.0f, 0.0f, "dB", "" },
    { 76, "compRatio", "Ratio", ParamKind::Float, 1.0f, 20.0f, 3.0f, 4.0f, ":1", "" },
    { 77, "compAttack", "Attack", ParamKind::Float, 0.1f, 100.0f, 10.0f, 10.0f, "ms", "" },
    { 78, "compRelease", "Release", ParamKind::Float, 10.0f, 1000.0f, 120.0f, 150.0f, "ms", "" },
    { 79, "compMakeup", "Makeup", ParamKind::Float, 0.0f, 24.0f, 0.0f, 0.0f, "dB", "" },
    { 80, "compMix", "Mix", ParamKind::Float, 0.0f, 100.0f, 100.0f, 0.0f, "%", "" },
    { 81, "limOn", "Limit", ParamKind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "", "" },
    { 82, "limDrive", "Drive", ParamKind::Float, 0.0f, 18.0f, 0.0f, 0.0f, "dB", "" },
    { 83, "limCeiling", "Ceiling", ParamKind::Float, -12.0f, 0.0f, -0.3f, 0.0f, "dB", "" },
    { 84, "limRelease", "Lim Rel", ParamKind::Float, 5.0f, 500.0f, 60.0f, 60.0f, "ms", "" },
    { 85, "revOn", "Reverb", ParamKind::Bool, 0.0f, 1.0f, 1.0f, 0.0f, "", "" },
    { 86, "revType", "Type", ParamKind::Choice, 0.0f, 6.0f, 0.0f, 0.0f, "", "Hall|Plate|Room|Chamber|Gated|Reverse|Ambience" },
    { 87, "revPredelay", "Predelay", ParamKind::Float, 0.0f, 250.0f, 10.0f, 40.0f, "ms", "" },
    { 88, "revSize", "Size", ParamKind::Float, 0.0f, 100.0f, 50.0f, 0.0f, "%", "" },
    { 89, "revDecay", "Decay", ParamKind::Float, 0.1f, 10.0f, 1.5f, 1.5f, "s", "" },
    { 90, "revDiffusion", "Diffusion", ParamKind::Float, 0.0f, 100.0f, 70.0f, 0.0f, "%", "" },
    { 91, "revHiDamp", "Hi Damp", ParamKind::Float, 0.0f, 100.0f, 40.0f, 0.0f, "%", "" },
    { 92, "revLowCut", "Low Cut", ParamKind::Float, 20.0f, 1000.0f, 80.0f, 150.0f, "Hz", "" },
    { 93, "revHighCut", "High Cut", ParamKind::Float, 1000.0f, 20000.0f, 10000.0f, 6000.0f, "Hz", "" },
    { 94, "revColor", "Color", ParamKind::Float, 0.0f, 100.0f, 30.0f, 0.0f, "%", "" },
    { 95, "revAmount", "Amount", ParamKind::Float, 0.0f, 100.0f, 20.0f, 0.0f, "%", "" },
    { 96, "revDry", "Dry", ParamKind::Float, 0.0f, 100.0f, 100.0f, 0.0f, "%", "" },
    { 97, "masterVol", "Volume", ParamKind::Float, -48.0f, 6.0f, 0.0f, 0.0f, "dB", "" },
};
// clang-format on

int findParamIndex (const char* id)
{
    for (const auto& spec : kParamSpecs)
        if (std::strcmp (spec.id, id) == 0)
            return spec.index;
    return -1;
}

float clampParamValue (int index, float value) noexcept
{
    const ParamSpec& spec = kParamSpecs[index];
    if (! (value == value))
        return spec.defaultValue;
    return value < spec.min ? spec.min : (value > spec.max ? spec.max : value);
}

namespace
{
std::string_view optionOf (std::string_view joined, int option) noexcept
{
    const auto count = static_cast<int> (std::count (joined.begin(), joined.end(), '|')) + 1;
    option = std::clamp (option, 0, count - 1);
    for (; option > 0; --option)
        joined.remove_prefix (joined.find ('|') + 1);
    return joined.substr (0, joined.find ('|'));
}
} // namespace

std::string_view choiceName (int index, int option) noexcept
{
    if (index < 0 || index >= kNumParams || kParamSpecs[index].kind != ParamKind::Choice)
        return {};
    return optionOf (kParamSpecs[index].choices, option);
}

std::string_view shortChoiceName (int index, int option) noexcept
{
    if (index == kToneWave)
        return optionOf ("Sine|Tri|SDS Tri|Saw|Pulse|Stepped", option);
    if (index == kFiltType)
        return optionOf ("off|LP|BP|HP", option); // lower case, like the other blocks' "off"
    return choiceName (index, option);
}
} // namespace kavorex
