#pragma once

#include <cstdint>

// The eight equalizer bands as the editor shows them: what each node and band
// button drives. Every band has a frequency and exactly one of gain or slope.
struct EqBand
{
    const char* label;
    int freqParam;
    int gainParam;  // -1 for the cut bands
    int qParam;     // -1 for the shelves and cuts
    int slopeParam; // -1 for every band with a gain
    std::uint32_t colour;
};

constexpr int kNumEqBands = 8;

extern const EqBand eqBands[kNumEqBands];

// The row of a band, the index clamped to 0..7 so that no caller can read past the table.
const EqBand& eqBandFor (int band) noexcept;
