#include "Reverb.h"

#include "../engine/Tables.h"

#include <algorithm>

namespace
{
int64_t trunc64 (double x) noexcept { return truncToInt64 (x); }
} // namespace

void Reverb::prepare (double rate)
{
    sampleRate = rate;
    for (auto& line : lines)
        line.allocate (trunc64 (0.16 * rate) + 64);
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.allocate (trunc64 (0.03 * rate) + 8);
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.allocate (trunc64 (0.02 * rate) + 8);
    predelayMemory.allocate (trunc64 (2.9 * rate) + 16);
    clearMemory();
    dirty = true;
}

void Reverb::clearMemory() noexcept
{
    for (auto& line : lines)
        line.clear();
    for (auto& diffuser : inputDiffusers)
        diffuser.ring.clear();
    for (auto& diffuser : outputDiffusers)
        diffuser.ring.clear();
    predelayMemory.clear();
    for (int channel = 0; channel < 2; ++channel)
    {
        lowCut[channel].clear();
        highCut[channel].clear();
    }
    std::fill (std::begin (dampingStates), std::end (dampingStates), 0);
    gateGain = 0;
    gateEnvelope = 0;
    gateHoldCounter = 0;
    holdCounter = 0;
    heldSample = 0;
}

void Reverb::reverseTaps (int64_t& wetL, int64_t& wetR) noexcept
{
    int64_t sumL = 0, sumR = 0;
    for (int i = 0; i < kTaps; ++i)
    {
        sumL += int64_t { tapGains[i] } * predelayMemory.read (taps[0][i]);
        sumR += int64_t { tapGains[i] } * predelayMemory.read (taps[1][i]);
    }
    int32_t l = clampSample (sumL >> 15);
    int32_t r = clampSample (sumR >> 15);
    l = outputDiffusers[1].process (outputDiffusers[0].process (l));
    r = outputDiffusers[3].process (outputDiffusers[2].process (r));
    wetL = l;
    wetR = r;
}

int32_t Reverb::readModulatedLine (int line, uint32_t phase) const noexcept
{
    static const int32_t* const sine = sharedTables().sine;
    const uint32_t index = phase >> 20;
    const int64_t s = sine[index] + ((int64_t { (phase >> 8) & 4095u } * (sine[index + 1] - sine[index])) >> 12);
    const int64_t m = modDepth;
    const int64_t t = int64_t { lineLengths[line] - 1 } * 65536 - m - ((m * s) >> 24); // Q16 samples back
    const uint32_t j = static_cast<uint32_t> ((t >> 16) + 1);
    const int64_t y0 = lines[line].read (j);
    const int64_t y1 = lines[line].read (j + 1);
    return static_cast<int32_t> (y0 + (((t & 65535) * (y1 - y0)) >> 16));
}

void Reverb::network (int32_t a, int64_t& wetL, int64_t& wetR) noexcept
{
    int32_t x = predelayMemory.read (predelay);
    for (auto& diffuser : inputDiffusers)
        x = diffuser.process (x);
    const int64_t o = x >> 1;

    modPhase[0] += modIncrement[0];
    modPhase[1] += modIncrement[1];

    int64_t r[kLines];
    for (int i = 0; i < kLines; ++i)
        r[i] = lines[i].read (static_cast<uint32_t> (lineLengths[i]));
    if (modDepth > 0)
    {
        r[1] = readModulatedLine (1, modPhase[0]);
        r[6] = readModulatedLine (6, modPhase[1]);
    }

    // Damp each line, then feed back through the Householder reflection
    // I - (2/8) J: every line gets its own signal minus a quarter of the sum.
    int64_t fed[kLines];
    int64_t sum = 0;
    for (int i = 0; i < kLines; ++i)
    {
        dampingStates[i] += static_cast<int32_t> ((int64_t { dampingCoefficient } * (r[i] - dampingStates[i])) >> 15);
        fed[i] = (int64_t { lineGains[i] } * dampingStates[i]) >> 30;
        sum += fed[i];
    }
    const int64_t g = sum >> 2;
    for (int i = 0; i < kLines; ++i)
    {
        // The input enters with alternating signs so the two outputs decorrelate.
        lines[i].write (clampSample (fed[i] - g + (i % 2 == 0 ? o : -o)));
        lines[i].advance();
    }

    wetL = (r[0] + r[1] - r[2] - r[3] + r[4] + r[5] - r[6] - r[7]) >> 2;
    wetR = (r[0] - r[1] + r[2] - r[3] + r[4] - r[5] + r[6] - r[7]) >> 2;

    if (stored.type == Gated)
    {
        const int64_t factor = gateFactor (a);
        wetL = clampSample ((wetL * factor) >> 15);
        wetR = clampSample ((wetR * factor) >> 15);
    }
}

int64_t Reverb::gateFactor (int32_t a) noexcept
{
    const int32_t magnitude = a < 0 ? -a : a;
    if (magnitude > gateEnvelope)
        gateEnvelope = magnitude;
    else
        gateEnvelope -= gateEnvelope >> 10;

    const auto rise = [this] { gateGain = std::min (gateGain + gateAttackStep, 32768); };
    const auto fall = [this] { gateGain = std::max (gateGain - gateReleaseStep, 0); };

    if (gateEnvelope > kGateThreshold)
    {
        if (gateHoldCounter == 0)
            gateRamp = 0; // a new hit builds the gated sound up again
        gateHoldCounter = gateHoldLength;
    }
    if (gateHoldCounter > 0)
    {
        --gateHoldCounter;
        rise();
    }
    else
        fall();

    gateRamp = std::min (gateRamp + 1, 2 * gateHoldLength);
    const int64_t shape =
        std::min<int64_t> (int64_t { gateRamp } * 21299 / std::max (1, gateHoldLength), 21299) + 11469; // 0.35 .. 1.0
    return 2 * ((int64_t { gateGain } * shape) >> 15);
}

void Reverb::process (int32_t* left, int32_t* right, int count) noexcept
{
    if (! stored.on)
    {
        // The dry level applies even with the reverb switched off.
        if (dryGain != 32768)
            for (int i = 0; i < count; ++i)
            {
                left[i] = static_cast<int32_t> ((int64_t { left[i] } * dryGain) >> 15);
                right[i] = static_cast<int32_t> ((int64_t { right[i] } * dryGain) >> 15);
            }
        return;
    }

    const bool reverse = stored.type == Reverse;
    for (int i = 0; i < count; ++i)
    {
        int32_t a = clampSample ((int64_t { left[i] } + right[i]) >> 1);

        // Colour: sample-rate reduction, then bit dropping.
        if (holdFactor > 1)
        {
            if (holdCounter <= 0)
            {
                holdCounter = holdFactor;
                heldSample = a;
            }
            a = heldSample;
            --holdCounter;
        }
        if (bitDrop > 0)
            a &= ~((int32_t { 1 } << bitDrop) - 1);

        predelayMemory.write (a);
        int64_t wetL, wetR;
        if (reverse)
            reverseTaps (wetL, wetR);
        else
            network (a, wetL, wetR);
        predelayMemory.advance();

        wetL = highCut[0].step (lowCut[0].step (wetL).highPass).lowPass;
        wetR = highCut[1].step (lowCut[1].step (wetR).highPass).lowPass;

        left[i] = clampSample ((int64_t { left[i] } * dryGain + wetL * wetGain) >> 15);
        right[i] = clampSample ((int64_t { right[i] } * dryGain + wetR * wetGain) >> 15);
    }
}
