#include "EqBands.h"

#include "../core/ParamTable.h"

const EqBand eqBands[kNumEqBands] = {
    { "LC", kEqLcFreq, -1, -1, kEqLcSlope, 0xffb0b0b8 },
    { "LS", kEqLowFreq, kEqLowGain, -1, -1, 0xffe0242e },
    { "1", kEqB1Freq, kEqB1Gain, kEqB1Q, -1, 0xffff6a1a },
    { "2", kEqB2Freq, kEqB2Gain, kEqB2Q, -1, 0xffffc21a },
    { "3", kEqB3Freq, kEqB3Gain, kEqB3Q, -1, 0xff7be36b },
    { "4", kEqB4Freq, kEqB4Gain, kEqB4Q, -1, 0xff35d6e6 },
    { "HS", kEqHighFreq, kEqHighGain, -1, -1, 0xffff2f8e },
    { "HC", kEqHcFreq, -1, -1, kEqHcSlope, 0xffb0b0b8 },
};

const EqBand& eqBandFor (int band) noexcept
{
    return eqBands[band < 0 ? 0 : (band >= kNumEqBands ? kNumEqBands - 1 : band)];
}
