#pragma once

#include "../params/ParamTable.h"

#include <cstdint>

namespace kavorex
{
// The eight equalizer bands as the editor shows them: what each node and band
// button drives. Every band has a frequency and exactly one of gain or slope.
struct EqBand
{
    static constexpr ParamIndex none = static_cast<ParamIndex> (-1);

    const char* label;
    ParamIndex freqParam;
    ParamIndex gainParam;  // none for the cut bands
    ParamIndex qParam;     // none for the shelves and cuts
    ParamIndex slopeParam; // none for every band with a gain
    std::uint32_t colour;
};

constexpr int kNumEqBands = 8;

extern const EqBand eqBands[kNumEqBands];

// The row of a band, the index clamped to 0..7 so that no caller can read past the table.
const EqBand& eqBandFor (int band) noexcept;
} // namespace kavorex
