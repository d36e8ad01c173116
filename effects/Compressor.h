#pragma once

#include <cstdint>

namespace kavorex
{
// Stereo-linked feed-forward compressor with a 6 dB soft knee. Levels and gains
// are computed in the Q16 log2 domain, so the detector needs no logarithm.
class Compressor
{
public:
    struct Settings
    {
        bool on = false;
        float threshold = 0.0f; // dB
        float ratio = 1.0f;
        float attack = 10.0f;   // ms
        float release = 100.0f; // ms
        float makeup = 0.0f;    // dB
        float mix = 100.0f;     // %

        bool operator== (const Settings& o) const noexcept
        {
            return on == o.on && threshold == o.threshold && ratio == o.ratio && attack == o.attack
                   && release == o.release && makeup == o.makeup && mix == o.mix;
        }
    };

    static constexpr int32_t kKnee = 65312; // 6 dB in Q16 log2

    void prepare (double sampleRate) noexcept;
    void computeCoefficients (const Settings& settings) noexcept;

    // In place. Returns the block's largest gain reduction in dB (0 when off or empty).
    float process (int32_t* left, int32_t* right, int count) noexcept;
    // The same, and every gain it applies to a sample of the pair also to that
    // sample of follow (which does not move the detector).
    float process (int32_t* left, int32_t* right, int count, int32_t* followLeft, int32_t* followRight) noexcept;

    // Whether a silent block would come out silent and leave the detector as it
    // is; passSilence then stands for process on such a block.
    bool restsOnSilence() const noexcept;
    void passSilence() noexcept;

    // Q16 log2 level of a peak magnitude (0 = full scale, -40 doublings for silence).
    static int32_t levelOf (uint32_t magnitude) noexcept;

    // The reduction the gain computer asks for at a level, before smoothing (Q16 log2).
    int32_t wantedReduction (int32_t level) const noexcept;

    int32_t envelope = 0; // current smoothed reduction, Q16 log2

private:
    template <bool Follow>
    float run (int32_t* left, int32_t* right, int count, int32_t* followLeft, int32_t* followRight) noexcept;

    double sampleRate = 44100.0;
    bool on = false;
    int32_t threshold = 0, slope = 0, attack = 0, release = 0, makeup = 0, mix = 32768;
};
} // namespace kavorex
