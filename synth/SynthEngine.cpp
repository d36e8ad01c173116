#include "SynthEngine.h"

#include "EngineSettings.h"

#include "../dsp/FixedPoint.h"
#include "../dsp/Tables.h"
#include "../voice/VoiceLanes.h"
#include "../dsp/SimdLevel.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
SynthEngine::SynthEngine() : laneScratch (std::make_unique<VoiceLaneScratch>())
{
    sharedTables(); // build the shared tables before anything can render
    for (int i = 0; i < kNumParams; ++i)
        paramValues[i] = kParamSpecs[i].defaultValue;
    for (int pad = 0; pad < kNumPads; ++pad)
        setPadSettings (pad, defaultPadSettings (pad));
    for (auto& values : extraPadValues)
        for (int i = 0; i < kNumPadSoundParams; ++i)
            values[i] = kParamSpecs[i].defaultValue;
}

SynthEngine::~SynthEngine() = default;

void SynthEngine::prepare (double sampleRate, int capacity)
{
    hostRate = sampleRate;
    oversampling = sampleRate < 70000.0 ? 2 : 1;
    internalRate = sampleRate * oversampling;

    const double constexprPi = 3.14159265358979323846;
    for (int i = 0; i < kPitchTableSize; ++i)
    {
        const double hz = std::min (kNoteZeroHz * std::exp2 (i / 64.0), 0.45 * internalRate);
        pitchTable[i] = roundToInt32 (16777216.0 * std::tan (constexprPi * hz / internalRate));
    }

    const int32_t fadeStep = std::max (1, truncToInt32 (32768.0 / (internalRate * 0.004)));
    for (auto& voice : voiceSlots)
    {
        voice.active = false;
        voice.fadeStep = fadeStep;
    }

    blockCapacity = std::max (0, capacity);
    osLeft.assign (static_cast<size_t> (2 * blockCapacity), 0);
    osRight.assign (static_cast<size_t> (2 * blockCapacity), 0);
    busLeft.assign (static_cast<size_t> (blockCapacity), 0);
    busRight.assign (static_cast<size_t> (blockCapacity), 0);
    decimatorLeft.reset();
    decimatorRight.reset();
    auxOsLeft.assign (static_cast<size_t> (2 * blockCapacity), 0);
    auxOsRight.assign (static_cast<size_t> (2 * blockCapacity), 0);
    auxBusLeft.assign (static_cast<size_t> (blockCapacity), 0);
    auxBusRight.assign (static_cast<size_t> (blockCapacity), 0);
    for (auto& pair : auxDecimators)
        for (auto& decimator : pair)
            decimator.reset();
    auxDecimatorsRunning = 0;
    for (auto* unsent : { &unsentOsLeft, &unsentOsRight, &padScratchLeft, &padScratchRight })
        unsent->assign (static_cast<size_t> (2 * blockCapacity), 0);
    unsentBusLeft.assign (static_cast<size_t> (blockCapacity), 0);
    unsentBusRight.assign (static_cast<size_t> (blockCapacity), 0);
    for (auto& decimator : unsentDecimators)
        decimator.reset();
    sendsRunning = false;

    effectsChain.prepare (sampleRate, blockCapacity);
    restartRunningState();
    voiceSettingsChanged();
    effectParamsDirty = true;
}

void SynthEngine::restartRunningState() noexcept
{
    noteCounter = 1;
    effectsChain.restartRunningState();
}

bool SynthEngine::isAtRest() const noexcept
{
    if (anyVoiceActive() || ! effectsChain.restsOnSilence())
        return false;
    if (oversampling == 1)
        return true;
    if (! decimatorLeft.isSilent() || ! decimatorRight.isSilent() || ! unsentDecimatorsSilent())
        return false;
    for (int output = 1; output < kNumOutputs; ++output)
        if ((auxDecimatorsRunning & (1u << (output - 1))) != 0)
            for (const auto& decimator : auxDecimators[output - 1])
                if (! decimator.isSilent())
                    return false;
    return true;
}

void SynthEngine::readParameters (const float (&values)[kNumParams]) noexcept
{
    bool changed = false;
    for (int i = 0; i < kNumParams && ! changed; ++i)
        changed = ! (values[i] == paramValues[i]);
    if (! changed)
        return;
    std::copy (values, values + kNumParams, paramValues);
    soundChanged (0);
    effectParamsDirty = true;
}

void SynthEngine::setParameter (int index, float value) noexcept
{
    if (index < 0 || index >= kNumParams)
        return;
    paramValues[index] = value;
    soundChanged (0);
    effectParamsDirty = true;
}

bool SynthEngine::anyVoiceActive() const noexcept
{
    return std::any_of (std::begin (voiceSlots), std::end (voiceSlots), [] (const Voice& v) { return v.active; });
}

void SynthEngine::setEngineMode (int mode) noexcept
{
    mode = std::clamp (mode, 0, EngineSettings::kEngineModes - 1);
    if (mode != engineMode)
    {
        engineMode = mode;
        voiceSettingsChanged();
    }
}

void SynthEngine::setPolyphony (int voicesWanted) noexcept
{
    polyphony = std::clamp (voicesWanted, EngineSettings::kMinPolyphony, EngineSettings::kMaxPolyphony);
}

void SynthEngine::setBendRange (int semitones) noexcept
{
    semitones = std::clamp (semitones, EngineSettings::kMinBendRange, EngineSettings::kMaxBendRange);
    if (semitones != bendRange)
    {
        bendRange = semitones;
        voiceSettingsChanged();
    }
}

void SynthEngine::setWheels (float pitch, float mod) noexcept
{
    if (! (pitch == pitchWheel) || ! (mod == modWheel))
    {
        pitchWheel = pitch;
        modWheel = mod;
        voiceSettingsChanged();
    }
}

float SynthEngine::setPitchWheel (int value14) noexcept
{
    const float w = std::clamp (static_cast<float> (value14 - 8192) * (1.0f / 8192.0f), -1.0f, 1.0f);
    if (w != pitchWheel)
    {
        pitchWheel = w;
        voiceSettingsChanged();
    }
    return w;
}

float SynthEngine::setModWheel (int value7) noexcept
{
    const float w = static_cast<float> (value7) / 127.0f;
    if (w != modWheel)
    {
        modWheel = w;
        voiceSettingsChanged();
    }
    return w;
}

int SynthEngine::chooseVoiceForNote() const noexcept
{
    for (int i = 0; i < kNumVoices; ++i)
        if (! voiceSlots[i].active)
            return i;

    // All busy: the oldest voice is restarted at once (ties go to the lowest index).
    int oldest = 0;
    for (int i = 1; i < kNumVoices; ++i)
        if (voiceSlots[i].age > voiceSlots[oldest].age)
            oldest = i;
    return oldest;
}

void SynthEngine::noteOn (int note, int velocity, int channel) noexcept
{
    if (voiceParamsDirty)
        updateVoiceParams();
    if (kitOn)
    {
        kitNoteOn (note, velocity, channel);
        return;
    }

    // A new hit on a sounding key chokes the old one with a short fade.
    for (auto& voice : voiceSlots)
        if (voice.active && ! voice.fading && voice.note == note)
            voice.fading = true;

    fadeOldestSounding (polyphony);
    startVoice (sharedVoiceParams, note, velocity, 0, note);
}

// Fades the oldest sounding voice once there are limit or more.
void SynthEngine::fadeOldestSounding (int limit) noexcept
{
    int sounding = 0;
    int oldestSounding = -1;
    for (int i = 0; i < kNumVoices; ++i)
    {
        const Voice& voice = voiceSlots[i];
        if (! voice.active || voice.fading)
            continue;
        ++sounding;
        if (oldestSounding < 0 || voice.age > voiceSlots[oldestSounding].age)
            oldestSounding = i;
    }
    if (sounding >= limit && oldestSounding >= 0)
        voiceSlots[oldestSounding].fading = true;
}

void SynthEngine::startVoice (const VoiceParams& p, int voiceNote, int velocity, int pad, int key) noexcept
{
    const int slot = chooseVoiceForNote();
    Voice& voice = voiceSlots[slot];
    voicePads[slot] = static_cast<uint8_t> (pad);
    voiceKeys[slot] = static_cast<uint8_t> (key);

    ++noteCounter;
    uint32_t s = noteCounter * 0x9E3779B1u + 1u;
    if (s == 0)
        s = 0x1234567u;
    uint32_t seeds[Voice::kSeedCount];
    for (auto& seed : seeds)
        seed = s = xorshift (s);

    voice.start (p, voiceNote, velocity, seeds);

    for (auto& v : voiceSlots)
        v.monitored = false;
    voice.monitored = true;
    monitorValues.lastNote.store (voiceNote);
    monitorValues.lastVelocity.store (velocity);
    monitorValues.triggerCount.fetch_add (1);
    monitorValues.padHits[pad].fetch_add (1, std::memory_order_relaxed);
}

void SynthEngine::noteOff (int note) noexcept
{
    for (int i = 0; i < kNumVoices; ++i)
    {
        Voice& voice = voiceSlots[i];
        if (voice.active && (kitOn ? voiceKeys[i] == note : voice.note == note))
            voice.released = true;
    }
}

void SynthEngine::allSoundOff() noexcept
{
    for (auto& voice : voiceSlots)
        voice.active = false;
    effectsChain.clearEffectMemory();
}

void SynthEngine::publishMonitorValues() noexcept
{
    constexpr float fromQ24 = 1.0f / 16777216.0f;
    constexpr float fromQ30 = 1.0f / 1073741824.0f;

    auto& m = monitorValues;
    Voice* monitoredVoice = nullptr;
    for (auto& voice : voiceSlots)
        if (voice.monitored)
            monitoredVoice = &voice;

    if (monitoredVoice == nullptr || ! monitoredVoice->active)
    {
        for (auto* value : { &m.peakTone, &m.peakClick, &m.peakNoise, &m.peakVoice, &m.envAmp, &m.envNoise, &m.envBend,
                             &m.envSweep, &m.envFilter, &m.envClick })
            value->store (0.0f);
        return;
    }

    Voice& v = *monitoredVoice;
    m.peakTone.store (static_cast<float> (v.toneMax) * fromQ24);
    m.peakClick.store (static_cast<float> (v.clickMax) * fromQ24);
    m.peakNoise.store (static_cast<float> (v.noiseMax) * fromQ24);
    m.peakVoice.store (static_cast<float> (v.outMax) * fromQ24);
    v.toneMax = v.clickMax = v.noiseMax = v.outMax = 0;

    m.envAmp.store (static_cast<float> (v.ampOut) * fromQ30);
    m.envNoise.store (static_cast<float> (v.noiseOut) * fromQ30);
    m.envBend.store (static_cast<float> (v.bendEnvelope()) * fromQ30);
    m.envSweep.store (static_cast<float> (v.sweepEnvelope()) * fromQ30);
    m.envFilter.store (static_cast<float> (v.filterEnvelope()) * fromQ30);
    m.envClick.store (static_cast<float> (v.clickEnvelope()) * fromQ30);
}

void SynthEngine::publishChainMeters() noexcept
{
    const auto& meters = effectsChain.meters();
    monitorValues.compGainReduction.store (meters.compGainReduction);
    monitorValues.limGainReduction.store (meters.limGainReduction);
    monitorValues.outputPeak.store (meters.outputPeak);
}

static_assert (SynthEngine::kNumVoices <= kLaneVoicesMax, "the lanes take every voice of a call");

void SynthEngine::renderVoiceGroup (Voice* const* voices, int voiceCount, const VoiceParams& p, int32_t* left,
                                    int32_t* right, int count) noexcept
{
    const SimdLevel level = simdLevel();
    int inLanes = 0;
    if (level != SimdLevel::Scalar)
    {
        const int fewest = fewestVoicesForLanes > 0 ? fewestVoicesForLanes : fewestVoicesPerLaneGroup (level);
        inLanes = voicesForLanes (level, voiceCount, fewest);
    }
    if (inLanes > 0)
        renderVoicesInLanes (level, voices, inLanes, p, pitchTable, left, right, count, *laneScratch);
    // The rest one at a time, after the lanes: on every sample each voice
    // still adds to the buses after the voices before it.
    for (int i = inLanes; i < voiceCount; ++i)
        voices[i]->render (p, pitchTable, left, right, count);
}

void SynthEngine::renderVoices (int32_t* left, int32_t* right, int count) noexcept
{
    Voice* sounding[kNumVoices];
    int soundingCount = 0;
    if (! kitOn)
    {
        for (auto& voice : voiceSlots)
            if (voice.active)
                sounding[soundingCount++] = &voice;
        renderVoiceGroup (sounding, soundingCount, sharedVoiceParams, left, right, count);
        return;
    }

    renderOutputVoices (-1, nullptr, left, right, count);
}

void SynthEngine::render (float* left, float* right, int count, const OutputPair* aux) noexcept
{
    count = std::clamp (count, 0, blockCapacity);

    if (voiceParamsDirty)
        updateVoiceParams();
    if (effectParamsDirty)
    {
        effectParamsDirty = false;
        effectsChain.configureEffects (paramValues);
    }

    // While every pad sends all of itself the reverb takes the bus as it is
    // and the unsent bus costs nothing.
    const bool sending = sendsBelowFull (aux);
    if (! sending && sendsRunning)
        stopSends();

    // With no voice sounding the bus is silent; once the decimator's history and
    // every effect's memory are zero too, the whole block is exact silence and
    // only the effects' positions and counters need to move on.
    const bool routed = kitOn && aux != nullptr;
    const bool decimatorsSilent =
        oversampling == 1 || (decimatorLeft.isSilent() && decimatorRight.isSilent() && unsentDecimatorsSilent());
    if (! anyVoiceActive() && decimatorsSilent && (! routed || auxOutputsSilent()) && effectsChain.restsOnSilence()
        && ! skipSilenceDisabled)
    {
        publishMonitorValues();
        effectsChain.passSilence (left, right, count);
        publishChainMeters();
        silenceAuxOutputs (aux, count);
        ++silentCallsSkipped;
        return;
    }

    int32_t* unsentLeft = sending ? unsentBusLeft.data() : nullptr;
    int32_t* unsentRight = sending ? unsentBusRight.data() : nullptr;
    const bool voiceBusSilent = ! anyVoiceActive();
    if (oversampling == 1 || (voiceBusSilent && decimatorsSilent))
    {
        // Silent voices through a decimator with an empty history give exact
        // zeros: while a tail rings in the effects, only they need work.
        std::fill_n (busLeft.data(), count, 0);
        std::fill_n (busRight.data(), count, 0);
        if (sending)
        {
            std::fill_n (unsentLeft, count, 0);
            std::fill_n (unsentRight, count, 0);
        }
        if (! voiceBusSilent)
            renderMainVoices (aux, busLeft.data(), busRight.data(), unsentLeft, unsentRight, count);
    }
    else
    {
        const int internalCount = 2 * count;
        std::fill_n (osLeft.data(), internalCount, 0);
        std::fill_n (osRight.data(), internalCount, 0);
        if (sending)
        {
            std::fill_n (unsentOsLeft.data(), internalCount, 0);
            std::fill_n (unsentOsRight.data(), internalCount, 0);
        }
        renderMainVoices (aux, osLeft.data(), osRight.data(), sending ? unsentOsLeft.data() : nullptr,
                          sending ? unsentOsRight.data() : nullptr, internalCount);
        HalfbandDecimator::processPair (decimatorLeft, decimatorRight, osLeft.data(), osRight.data(), busLeft.data(),
                                        busRight.data(), count);
        if (sending)
            HalfbandDecimator::processPair (unsentDecimators[0], unsentDecimators[1], unsentOsLeft.data(),
                                            unsentOsRight.data(), unsentLeft, unsentRight, count);
    }
    sendsRunning = sending;

    publishMonitorValues();

    if (sending)
        effectsChain.processEffects (busLeft.data(), busRight.data(), unsentLeft, unsentRight, count);
    else
        effectsChain.processEffects (busLeft.data(), busRight.data(), count);
    effectsChain.renderOutput (busLeft.data(), busRight.data(), left, right, count);
    publishChainMeters();

    if (! routed)
        silenceAuxOutputs (aux, count);
    else
        for (int output = 1; output < kNumOutputs; ++output)
            renderAuxOutput (output, aux, count);
}
} // namespace kavorex
