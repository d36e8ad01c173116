#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kavorex
{
// Look-ahead brick-wall limiter: the gain for a peak is reached while the peak
// still travels through the delay, and the ceiling is a hard bound at the output.
class Limiter
{
public:
    struct Settings
    {
        bool on = true;
        float drive = 0.0f;    // dB
        float ceiling = 0.0f;  // dB
        float release = 60.0f; // ms

        bool operator== (const Settings& o) const noexcept
        {
            return on == o.on && drive == o.drive && ceiling == o.ceiling && release == o.release;
        }
    };

    // Sizes the look-ahead delay for the rate and resets the gain. Allocates.
    void prepare (double sampleRate);
    void computeCoefficients (const Settings& settings) noexcept;

    // In place. Returns the block's largest gain reduction in dB (0 for none or an empty block).
    float process (int32_t* left, int32_t* right, int count) noexcept;

    // Whether a silent block would come out silent with the gain at rest and only
    // zeros in the look-ahead delay; passSilence then stands for process on it
    // (and returns what process would).
    bool restsOnSilence() const noexcept;
    float passSilence (int count) noexcept;

    // At rest, the gain goes back to unity (from where its recovery may have
    // stalled a step short) and the delay and hold to their start, as after
    // prepare; a limiter still reducing or holding a sample keeps its state.
    void restartRunningState() noexcept;

    bool isOn() const noexcept { return on; }
    int lookAhead() const noexcept { return lookAheadLength; }
    // The look-ahead L at a sample rate; an active limiter delays by L + 1.
    static int lookAheadFor (double rate) noexcept;
    int32_t ceilingGain() const noexcept { return ceiling; }

private:
    // Whether the gain is at rest: the held gain at unity, and the gain there or
    // stalled just short of it, where the recovery's step rounds to nothing.
    bool gainAtRest() const noexcept;
    // Whether the gain is at rest and no driven sample of the block exceeds the
    // ceiling; passAtRest then stands for process on it.
    bool staysAtRest (const int32_t* left, const int32_t* right, int count) const noexcept;
    // kPlain: the drive and the gain at unity.
    template <bool kPlain>
    void passAtRest (int32_t* left, int32_t* right, int count) noexcept;

    // A delayed sample at the gain; the final clamp makes the ceiling a hard
    // bound whatever the smoothing did.
    int32_t atGain (int32_t delayed) const noexcept
    {
        return static_cast<int32_t> (std::clamp<int64_t> ((int64_t { delayed } * gain) >> 24, -ceiling, ceiling));
    }
    // The gain reduction in dB a block reports for its smallest gain.
    static float reductionDb (int32_t minGain) noexcept;

    double sampleRate = 44100.0;
    bool on = true;
    int32_t drive = 1 << 24, ceiling = 1 << 24; // Q24
    int32_t attack = 0, release = 0;            // Q30
    int32_t gain = 1 << 24, held = 1 << 24;     // Q24
    int holdCounter = 0;
    int lookAheadLength = 64;
    std::vector<int32_t> delayLeft, delayRight; // lookAheadLength + 1 samples each
    int writeIndex = 0;
};
} // namespace kavorex
