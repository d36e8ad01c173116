// The kit side of the engine: the pads' settings and sounds, and which pads a
// note plays.

#include "SynthEngine.h"

namespace kavorex
{
void SynthEngine::setKitMode (bool on) noexcept
{
    if (on == kitOn)
        return;
    kitOn = on;
    voiceParamsDirty = true; // the pads' settings were left waiting while the kit was off
}

void SynthEngine::setPadSettings (int pad, const PadSettings& settings) noexcept
{
    pad = clampPad (pad);
    pads[pad] = settings.clamped();
    // 100 % is exactly 32768, so a pad that sends all of itself costs nothing.
    padSends[pad] = static_cast<int32_t> (pads[pad].send / kMaxPadSend * static_cast<float> (kFullSend));
}

void SynthEngine::setPadParameter (int pad, int index, float value) noexcept
{
    if (index < 0 || index >= kNumPadSoundParams)
        return;
    pad = clampPad (pad);
    if (pad == 0)
    {
        setParameter (index, value);
        return;
    }
    extraPadValues[pad - 1][index] = value;
    soundChanged (pad);
}

void SynthEngine::soundChanged (int pad) noexcept
{
    padsToUpdate |= 1u << pad;
    voiceParamsDirty = true;
}

float SynthEngine::padParameter (int pad, int index) const noexcept
{
    index = std::clamp (index, 0, kNumPadSoundParams - 1);
    pad = clampPad (pad);
    return pad == 0 ? paramValues[index] : extraPadValues[pad - 1][index];
}

const VoiceParams& SynthEngine::padVoiceParams (int pad) const noexcept
{
    pad = clampPad (pad);
    return pad == 0 ? sharedVoiceParams : extraPadVoiceParams[pad - 1];
}

void SynthEngine::voiceSettingsChanged() noexcept
{
    voiceParamsDirty = true;
    padsToUpdate = kAllPads;
}

void SynthEngine::kitNoteOn (int note, int velocity, int channel) noexcept
{
    const bool anySolo = std::any_of (std::begin (pads), std::end (pads), [] (const PadSettings& s) { return s.solo; });

    // In pad order, so two pads on one note start their voices in that order.
    for (int pad = 0; pad < kNumPads; ++pad)
    {
        const PadSettings& settings = pads[pad];
        if (settings.note != note || (settings.channel != 0 && settings.channel != channel))
            continue;
        if (settings.mute || (anySolo && ! settings.solo))
            continue;

        // A new hit of a pad fades its sounding voice, as a repeated note does
        // with the kit off; a choke group also fades the other pads of the group.
        for (int i = 0; i < kNumVoices; ++i)
        {
            Voice& voice = voiceSlots[i];
            if (! voice.active || voice.fading)
                continue;
            const int voicePad = voicePads[i];
            const bool choked = settings.chokeGroup != 0 && pads[voicePad].chokeGroup == settings.chokeGroup;
            if (voicePad == pad || choked)
                voice.fading = true;
        }

        // The voice limit counts a pad's own voices, so that fast hats cannot
        // take the kick's tail; as the hit has just faded its pad's voice, the
        // limit never cuts in here. A tuned pad plays as the keys play the
        // note its tune away, through the sound's own key tracking.
        startVoice (padVoiceParams (pad), kKitReferenceNote + settings.tune, velocity, pad, note);
    }
}
} // namespace kavorex
