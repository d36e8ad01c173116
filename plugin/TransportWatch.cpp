#include "TransportWatch.h"

namespace kavorex
{
bool TransportWatch::startsWith (const juce::Optional<juce::AudioPlayHead::PositionInfo>& report,
                                 int blockSamples) noexcept
{
    bool starts = false;
    if (report.hasValue())
    {
        const bool nowPlaying = report->getIsPlaying();
        const auto time = report->getTimeInSamples();
        if (nowPlaying && ! playing)
            starts = true;
        else if (nowPlaying && time.hasValue() && positionKnown)
            // Before the previous block's start: a block shorter than the host
            // announced, or a position rounded down, never lands there.
            starts = *time < expectedStart - previousBlock;
        playing = nowPlaying;
        positionKnown = time.hasValue();
        if (positionKnown)
            expectedStart = *time;
    }
    if (playing && positionKnown)
        expectedStart += blockSamples;
    previousBlock = blockSamples;
    return starts;
}
} // namespace kavorex
