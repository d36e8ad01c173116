#pragma once

#include "Voice.h"

#include <cstdint>

namespace kavorex
{
// The tone pass across time on the AVX-512 path: blocks of eight samples of one
// voice in vector lanes. (On AVX2, blocks of four ran slower than the scalar
// tone, so that path keeps the scalar one.)
// Within a segment nothing in the tone depends on an earlier sample but the
// phases, and those are sums of the increments, so the pitch, the oscillator,
// its overtone and skin layers and the level run a block at once. A sample whose wave needs its
// band-limited edge correction (a division) is worked out by the scalar code.

// The tone's running values, kept from one segment to the next.
struct ToneState
{
    uint32_t phase = 0, overtone = 0, skin = 0;
    int32_t peak = 0;
};

// Renders the whole blocks from `from` on, before `to`, and
// returns the first sample it left to the scalar pass; bit for bit what the
// scalar pass gives, also in the call's cached increments. Renders nothing on
// any other path or where the processor has no vector version.
template <int kWave, bool kBendMoves, bool kLayers>
int renderToneInVectors (const VoiceParams& p, VoiceCall& call, const SourceEnvelopes& e, int from, int to,
                         SourceSignals& out, ToneState& state) noexcept;
} // namespace kavorex
