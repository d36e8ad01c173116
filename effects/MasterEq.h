#pragma once

#include "../params/ParamTable.h"

#include <array>
#include <cstdint>

namespace kavorex
{
// One second-order section, (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct EqSection
{
    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;

    bool isIdentity() const noexcept { return b0 == 1.0 && b1 == 0.0 && b2 == 0.0 && a1 == 0.0 && a2 == 0.0; }
};

constexpr int kNumEqSections = 10;
using EqSections = std::array<EqSection, kNumEqSections>;

// Designs the ten sections (low cut x2, low shelf, four bells, high shelf, high
// cut x2) from the equalizer parameters of a 98-value array. Pure: safe on any thread.
EqSections designEqSections (const float (&params)[kNumParams], double sampleRate) noexcept;

// Magnitude of the whole cascade at one frequency, in dB (never below -180).
double eqResponseDb (const EqSections& sections, double frequency, double sampleRate) noexcept;

// The equalizer of the audio path: Q26 coefficients, 64-bit accumulation and
// error feedback so that the truncation noise of the shift does not build up.
class MasterEq
{
public:
    // Takes new coefficients. A section that turns active starts from silence; one
    // that stays active keeps its memory so a parameter move does not click.
    void loadSections (const EqSections& sections) noexcept;

    // Above the scalar SIMD level (simdLevel) the two channels run side by
    // side in one vector; the portable version gives the same samples.
    void process (int32_t* left, int32_t* right, int count) noexcept;

    // Whether silence in gives silence out and leaves the memory as it is: every
    // section's past samples are zero. The carried error may stay: it lies below
    // one output step, so it reappears unchanged each sample without reaching the output.
    bool restsOnSilence() const noexcept;

    // Zeroes every section's memory and carried error.
    void clearMemory() noexcept;
    // Every section at rest drops its carried error too (which no length of
    // silence changes), so that what follows starts as from a fresh equalizer.
    void restartRunningState() noexcept;

    int activeCount() const noexcept { return numActive; }
    bool isActive (int section) const noexcept { return stages[section].active; }

private:
    struct ChannelState
    {
        int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        int64_t error = 0;
    };

    struct Stage
    {
        int32_t b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0; // Q26
        bool active = false;
        ChannelState channel[2];
    };

    template <int Sections>
    static void runSections (Stage* const* group, int32_t* left, int32_t* right, int count) noexcept;

    // Every section in the group over the block, both channels in one vector.
    static void runVector (Stage* const* group, int sections, int32_t* left, int32_t* right, int count) noexcept;

    Stage stages[kNumEqSections];
    int numActive = 0;
};
} // namespace kavorex
