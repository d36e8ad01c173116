// The audio side of the processor: preparing, reading the parameters once per
// block, and walking the block's MIDI in sample-accurate stretches.

#include "KavorexProcessor.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
void KavorexProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    blockCapacity = std::max (maximumBlockSize, 512);
    synthEngine.prepare (sampleRate, blockCapacity);
    renderLeft.assign (static_cast<size_t> (blockCapacity), 0.0f);
    renderRight.assign (static_cast<size_t> (blockCapacity), 0.0f);
    channelMidi.ensureSize (kChannelMidiReserveBytes);
    keyboardState.reset();
    keyboardBridge.reset();
    mapOutputChannels();
    latencyReport.update (sampleRate);
    limiterDelay = LatencyReport::latencyFor (sampleRate, true);
    auxDelay.prepare (limiterDelay);
    // The LV2 wrapper prepares once it has made the instance and is listening
    // to it, so this is where its host first hears every value.
    hostValues.announceAll();
}

void KavorexProcessor::mapOutputChannels()
{
    mainChannelCount = getMainBusNumOutputChannels();
    for (int output = 1; output < kNumOutputs; ++output)
    {
        const auto* bus = output < getBusCount (false) ? getBus (false, output) : nullptr;
        const bool usable = bus != nullptr && bus->isEnabled() && bus->getNumberOfChannels() == 2;
        auxFirstChannel[output - 1] = usable ? getChannelIndexInProcessBlockBuffer (false, output, 0) : -1;
    }
}

void KavorexProcessor::dropLongMessages (juce::MidiBuffer& midi) noexcept
{
    // The keyboard-state merge and the event walk copy every event into a
    // juce::MidiMessage, which allocates for one longer than eight bytes. Only
    // messages of up to three bytes mean anything to the instrument, so a block
    // carrying longer ones (system exclusive) is rebuilt without them, through a
    // buffer reserved in prepareToPlay; the host's buffer only shrinks. A flood
    // beyond the reserve (some 7000 events in one block) is cut there rather
    // than grow the buffer on the audio thread.
    bool anyLong = false;
    for (const auto metadata : midi)
        anyLong = anyLong || metadata.numBytes > 3;
    if (! anyLong)
        return;

    channelMidi.clear();
    constexpr int eventHeaderBytes = static_cast<int> (sizeof (int32_t) + sizeof (uint16_t));
    for (const auto metadata : midi)
        if (metadata.numBytes <= 3)
        {
            if (channelMidi.data.size() + eventHeaderBytes + metadata.numBytes > kChannelMidiReserveBytes)
                break;
            channelMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
        }
    midi.clear();
    midi.addEvents (channelMidi, 0, -1, 0);
}

// Only the groups of parameters that changed since the last block are read.
void KavorexProcessor::readParameters() noexcept
{
    const uint32_t changed = paramChanges.take();
    if ((changed & ParamChangeFlags::kOwnRows) != 0)
    {
        for (int i = 0; i < kNumParams; ++i)
            pendingValues[i] = paramValuePtrs[i]->load (std::memory_order_relaxed);
        synthEngine.readParameters (pendingValues);
    }
    readKitParameters (changed);
    learnedControllers.forEachValueInFlight (
        [this] (int hostIndex, float plain) { applyLearntValue (hostIndex, plain); });
    synthEngine.setEngineMode (settings.engineMode.load());
    synthEngine.setPolyphony (settings.polyphony.load());
    synthEngine.setBendRange (settings.bendRange.load());
    synthEngine.setWheels (settings.pitchWheel.load(), settings.modWheel.load());
}

void KavorexProcessor::readKitParameters (uint32_t changedGroups) noexcept
{
    for (int pad = 1; pad < kNumPads; ++pad)
        if (((changedGroups >> pad) & 1u) != 0)
            for (int row = 0; row < kNumPadSoundParams; ++row)
                synthEngine.setPadParameter (pad, row, paramValuePtrs[padSoundParam (pad, row)]->load());

    const bool routingChanged = kitSettings.takeChanges();
    if (routingChanged || (changedGroups & ParamChangeFlags::kPadSwitches) != 0)
        for (int pad = 0; pad < kNumPads; ++pad)
            synthEngine.setPadSettings (pad, padSettingsNow (pad));
    synthEngine.setKitMode (kitSettings.kitMode());
    auxOutputsLive = padsUseTheirOutputs();
}

void KavorexProcessor::handleMidiEvent (const juce::MidiMessage& message) noexcept
{
    if (message.isNoteOn())
    {
        // Where no transport runs (the standalone, or a host's transport standing
        // still), the first note after the output has rested starts from the
        // fixed state: a hit played alone sounds the same every time, and the
        // first hits of a song that a host hands over before it reports its
        // start (while it compensates latency) are seeded as in a render.
        if ((restartsAfterRest || transportWatch.isStopped()) && synthEngine.isAtRest())
            synthEngine.restartRunningState();
        if (learningPad.load (std::memory_order_relaxed) >= 0)
            learnNote (message.getNoteNumber());
        synthEngine.noteOn (message.getNoteNumber(), message.getVelocity(), message.getChannel());
    }
    else if (message.isNoteOff())
        synthEngine.noteOff (message.getNoteNumber());
    else if (message.isPitchWheel())
        settings.pitchWheel.store (synthEngine.setPitchWheel (message.getPitchWheelValue()));
    else if (message.isController())
    {
        const int controller = message.getControllerNumber();
        if (controller == 1)
            settings.modWheel.store (synthEngine.setModWheel (message.getControllerValue()));
        else if (controller == 120 || controller == 123)
            synthEngine.allSoundOff();
        else
        {
            float plain = 0.0f;
            const int hostIndex = learnedControllers.handleController (controller, message.getControllerValue(), plain);
            if (hostIndex >= 0)
                applyLearntValue (hostIndex, plain);
        }
    }
}

// A pad's routing with its mute and solo as their parameters hold them.
PadSettings KavorexProcessor::padSettingsNow (int pad) const noexcept
{
    PadSettings padSettings = kitSettings.pad (pad);
    padSettings.mute = paramValuePtrs[padMuteParam (pad)]->load() > 0.5f;
    padSettings.solo = paramValuePtrs[padSoloParam (pad)]->load() > 0.5f;
    padSettings.send = paramValuePtrs[padSendParam (pad)]->load();
    padSettings.tune = static_cast<int> (std::lround (paramValuePtrs[padTuneParam (pad)]->load()));
    return padSettings;
}

void KavorexProcessor::applyLearntValue (int hostIndex, float plain) noexcept
{
    if (hostIndex < kNumParams)
    {
        pendingValues[hostIndex] = plain;
        synthEngine.readParameters (pendingValues);
    }
    else if (hostIndex < kFirstPadSwitchParam)
        synthEngine.setPadParameter (padOfHostParam (hostIndex), (hostIndex - kFirstPadSoundParam) % kNumPadSoundParams,
                                     plain);
    else
    {
        const int pad = padOfHostParam (hostIndex);
        PadSettings padSettings = padSettingsNow (pad);
        if (hostIndex == padSendParam (pad))
            padSettings.send = plain;
        else if (hostIndex == padTuneParam (pad))
            padSettings.tune = static_cast<int> (std::lround (plain));
        else
            (hostIndex == padMuteParam (pad) ? padSettings.mute : padSettings.solo) = plain > 0.5f;
        synthEngine.setPadSettings (pad, padSettings);
    }
}

// The listening pad takes the note at once, so the note that taught it plays it.
void KavorexProcessor::learnNote (int note) noexcept
{
    const int pad = learningPad.exchange (-1);
    if (pad < 0)
        return;
    kitSettings.learnNote (pad, note);
    synthEngine.setPadSettings (pad, padSettingsNow (pad));
}

void KavorexProcessor::renderStretch (juce::AudioBuffer<float>& buffer, int start, int end) noexcept
{
    const int channels = std::min (mainChannelCount, buffer.getNumChannels());
    while (start < end)
    {
        const int count = std::min (end - start, blockCapacity);
        SynthEngine::OutputPair aux[kNumOutputs - 1];
        for (int i = 0; i < kNumOutputs - 1; ++i)
        {
            const int first = auxFirstChannel[i];
            if (first >= 0 && first + 1 < buffer.getNumChannels())
                aux[i] = { buffer.getWritePointer (first, start), buffer.getWritePointer (first + 1, start) };
        }
        if (! auxOutputsLive)
            for (auto& pair : aux) // the ports the host gave us carry nothing while every pad plays on Main
                if (pair.left != nullptr)
                {
                    std::fill_n (pair.left, count, 0.0f);
                    std::fill_n (pair.right, count, 0.0f);
                }
        synthEngine.render (renderLeft.data(), renderRight.data(), count, auxOutputsLive ? aux : nullptr);
        auxDelay.process (aux, count, synthEngine.parameterValues()[kLimOn] > 0.5f ? limiterDelay : 0);
        if (channels == 1)
        {
            float* out = buffer.getWritePointer (0, start);
            for (int i = 0; i < count; ++i)
                out[i] = (renderLeft[static_cast<size_t> (i)] + renderRight[static_cast<size_t> (i)]) * 0.5f;
        }
        else if (channels >= 2)
        {
            buffer.copyFrom (0, start, renderLeft.data(), count);
            buffer.copyFrom (1, start, renderRight.data(), count);
        }
        start += count;
    }
}

void KavorexProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    dropLongMessages (midi);
    keyboardBridge.mergeInto (midi, numSamples);

    if (blockCapacity == 0)
    {
        // Hosts prepare before processing; if one does not, stay silent.
        buffer.clear();
        return;
    }

    readParameters();

    // Before the block's notes, so that a hit on the first sample of a start
    // already takes the restarted seeds. A start while voices sound follows
    // hits handed over before it, which restarted the state at the first of
    // them; restarting again would seed the rest of the song differently from
    // a render of it. A jump back (a loop) always starts again.
    auto* transport = getPlayHead();
    const auto start =
        transportWatch.startsWith (transport != nullptr ? transport->getPosition() : juce::nullopt, numSamples);
    if (start == TransportWatch::Start::jumpBack
        || (start == TransportWatch::Start::fromStop && ! synthEngine.anyVoiceActive()))
        synthEngine.restartRunningState();

    int rendered = 0;
    for (const auto metadata : midi)
    {
        const int position = std::clamp (metadata.samplePosition, 0, numSamples);
        if (position > rendered)
        {
            renderStretch (buffer, rendered, position);
            rendered = position;
        }
        handleMidiEvent (metadata.getMessage());
    }
    renderStretch (buffer, rendered, numSamples);
    hostValues.blockDone();
}

void KavorexProcessor::processBlock (juce::AudioBuffer<double>&, juce::MidiBuffer&)
{
    // Double precision is refused (supportsDoublePrecisionProcessing is false).
}
} // namespace kavorex
