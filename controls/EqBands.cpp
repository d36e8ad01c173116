#include "EqBands.h"

#include "../params/ParamTable.h"

namespace kavorex
{
const EqBand eqBands[kNumEqBands] = {
    { "LC", kEqLcFreq, EqBand::none, EqBand::none, kEqLcSlope, 0xffb0b0b8 },
    { "LS", kEqLowFreq, kEqLowGain, EqBand::none, EqBand::none, 0xffe0242e },
    { "1", kEqB1Freq, kEqB1Gain, kEqB1Q, EqBand::none, 0xffff6a1a },
    { "2", kEqB2Freq, kEqB2Gain, kEqB2Q, EqBand::none, 0xffffc21a },
    { "3", kEqB3Freq, kEqB3Gain, kEqB3Q, EqBand::none, 0xff7be36b },
    { "4", kEqB4Freq, kEqB4Gain, kEqB4Q, EqBand::none, 0xff35d6e6 },
    { "HS", kEqHighFreq, kEqHighGain, EqBand::none, EqBand::none, 0xffff2f8e },
    { "HC", kEqHcFreq, EqBand::none, EqBand::none, kEqHcSlope, 0xffb0b0b8 },
};

const EqBand& eqBandFor (int band) noexcept
{
    return eqBands[band < 0 ? 0 : (band >= kNumEqBands ? kNumEqBands - 1 : band)];
}
} // namespace kavorex
