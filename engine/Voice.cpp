#include "Voice.h"

void Voice::start (const VoiceParams&, int midiNote, int midiVelocity, const uint32_t (&seeds)[kSeedCount]) noexcept
{
    active = true;
    fading = false;
    released = false;
    note = midiNote;
    velocity = static_cast<int32_t> ((static_cast<uint32_t> (midiVelocity) * 32768u) / 127u);
    keyOffset = midiNote - 60;
    fadeGain = 32768;
    age = 0;
    rng = seeds[6];
    toneMax = clickMax = noiseMax = outMax = 0;
    ampOut = noiseOut = 0;
}

void Voice::render (const VoiceParams&, const int32_t*, int32_t*, int32_t*, int count) noexcept
{
    // Silent until the sources are built; a choked voice still fades out and ends.
    if (fading)
    {
        const int64_t gain = static_cast<int64_t> (fadeGain) - static_cast<int64_t> (fadeStep) * count;
        fadeGain = gain > 0 ? static_cast<int32_t> (gain) : 0;
        if (fadeGain == 0)
        {
            active = false;
            return;
        }
    }
    age += static_cast<uint32_t> (count);
}

int32_t Voice::bendEnvelope() const noexcept { return 0; }
int32_t Voice::sweepEnvelope() const noexcept { return 0; }
int32_t Voice::filterEnvelope() const noexcept { return 0; }
int32_t Voice::clickEnvelope() const noexcept { return 0; }
