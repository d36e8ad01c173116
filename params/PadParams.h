#pragma once

#include "ParamTable.h"

namespace kavorex
{
// The host parameters of a kit. A kit holds up to sixteen sounds, the pads. A
// pad's sound is the first 52 rows of the parameter table (tone to pan); the
// rows after them (equalizer, dynamics, reverb, master volume) stay one for
// the whole kit.
//
// Pad 1 (index 0 here) is the instrument's own sound: its values are the
// table's rows, so every saved project, automation lane and bank keeps its
// meaning. Pads 2..16 append their sound values after the table, pad by pad in
// table order ("p2_tonePitch", "P2 Pitch"), then every pad's mute and solo
// switch ("p1_mute", "P1 Mute", "p1_solo", "P1 Solo"), then every pad's
// reverb send and tune ("p1_send", "P1 Send", "p1_tune", "P1 Tune"): pad 1's
// carry the prefix too, like its switches, as they belong to the pad, not to
// the instrument's own 98 rows.
constexpr int kNumPads = 16;
constexpr int kNumPadSoundParams = kEqOn;
static_assert (kPan == kNumPadSoundParams - 1, "a pad's sound ends with the pan");

constexpr int kFirstPadSoundParam = kNumParams;
constexpr int kFirstPadSwitchParam = kFirstPadSoundParam + (kNumPads - 1) * kNumPadSoundParams;
constexpr int kFirstPadMixParam = kFirstPadSwitchParam + 2 * kNumPads;
constexpr int kNumHostParams = kFirstPadMixParam + 2 * kNumPads;
static_assert (kFirstPadMixParam == 910, "the parameters before the sends keep their indices");
static_assert (kNumHostParams == 942);

// A pad's reverb send (percent of its sound that reaches the reverb) and tune
// (semitones its voice plays away from the kit's reference note).
constexpr float kMaxPadSend = 100.0f;
constexpr int kMaxPadTune = 24;

// The host index of a pad's sound value (row 0..51); pad 0's are the rows themselves.
constexpr int padSoundParam (int pad, int row) noexcept
{
    return pad == 0 ? row : kFirstPadSoundParam + (pad - 1) * kNumPadSoundParams + row;
}
constexpr int padMuteParam (int pad) noexcept
{
    return kFirstPadSwitchParam + 2 * pad;
}
constexpr int padSoloParam (int pad) noexcept
{
    return padMuteParam (pad) + 1;
}
constexpr int padSendParam (int pad) noexcept
{
    return kFirstPadMixParam + 2 * pad;
}
constexpr int padTuneParam (int pad) noexcept
{
    return padSendParam (pad) + 1;
}

// What a host parameter is. A pad's sound value is described by its table row
// under the pad's id and name (index and everything else as the row's); the
// switches, sends and tunes are rows of their own (index -1).
const ParamSpec& hostParamSpec (int hostIndex);

// The pad a host parameter belongs to, or -1 for the master section.
int padOfHostParam (int hostIndex) noexcept;

// Index of the host parameter with this id, or -1.
int findHostParamIndex (const char* id);
} // namespace kavorex
