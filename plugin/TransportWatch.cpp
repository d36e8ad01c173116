#include "TransportWatch.h"

namespace kavorex
{
TransportWatch::Start TransportWatch::startsWith (const juce::Optional<juce::AudioPlayHead::PositionInfo>& report,
                                                  int blockSamples) noexcept
{
    Start starts = Start::none;
    if (report.hasValue())
    {
        const bool nowPlaying = report->getIsPlaying();
        const auto time = report->getTimeInSamples();
        if (nowPlaying && ! playing)
            starts = Start::fromStop;
        // Before the previous block's start: a block shorter than the host
        // announced, or a position rounded down, never lands there.
        else if (nowPlaying && time.hasValue() && positionKnown && *time < expectedStart - previousBlock)
            starts = Start::jumpBack;
        reported = true;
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
