#pragma once

#include "PadParams.h"

#include <algorithm>

namespace kavorex
{
constexpr int kNumChokeGroups = 8;
constexpr int kNumOutputs = 16; // Main, then Out 2 .. Out 16
constexpr int kMaxPadNameLength = 32;

// What a pad is besides its sound: when it plays, where it goes and what it cuts.
struct PadSettings
{
    int note = 36;            // 0..127
    int channel = 0;          // 0: any channel; 1..16
    int output = 0;           // 0: Main; 1..15: Out 2 .. Out 16
    int chokeGroup = 0;       // 0: none; 1..8
    bool mute = false;        // new hits are ignored (sounding voices ring out)
    bool solo = false;        // while any pad is soloed, only soloed pads play
    float send = kMaxPadSend; // percent of the pad on Main that reaches the reverb
    int tune = 0;             // semitones: the voice plays as if the note were the reference note + tune

    // Every field held to its range.
    PadSettings clamped() const noexcept
    {
        PadSettings s = *this;
        s.note = std::clamp (note, 0, 127);
        s.channel = std::clamp (channel, 0, 16);
        s.output = std::clamp (output, 0, kNumOutputs - 1);
        s.chokeGroup = std::clamp (chokeGroup, 0, kNumChokeGroups);
        s.send = send == send ? std::clamp (send, 0.0f, kMaxPadSend) : kMaxPadSend; // a NaN sends all
        s.tune = std::clamp (tune, -kMaxPadTune, kMaxPadTune);
        return s;
    }
};

// The usual drum map: kick, snare, closed hat, open hat, clap, toms, rim,
// pedal hat, crash, ride and the rest; the three hats cut each other.
inline PadSettings defaultPadSettings (int pad) noexcept
{
    constexpr int notes[kNumPads] = { 36, 38, 42, 46, 39, 45, 48, 50, 37, 44, 49, 51, 47, 43, 56, 54 };
    PadSettings s;
    s.note = notes[std::clamp (pad, 0, kNumPads - 1)];
    s.chokeGroup = (pad == 2 || pad == 3 || pad == 9) ? 1 : 0;
    return s;
}
} // namespace kavorex
