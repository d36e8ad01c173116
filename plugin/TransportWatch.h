#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace kavorex
{
// Tells from what the host's play head reports when its transport starts: from
// stopped to playing, or, while playing, a jump back to an earlier place (a
// loop that wraps, or the user moving the playback back). A render that
// restarts the sound's running state there comes out the same every time it
// is played or exported from that place.
//
// Some hosts report the position only when it changes other than by the
// passing of time (an LV2 host sends its time position at a start, a stop or a
// jump, and nothing in between), so between reports the position is carried
// on by the blocks played. A jump ahead does not count: a position a little
// uneven from block to block would otherwise restart the seeds mid-song.
// Audio thread; no allocation.
class TransportWatch
{
public:
    enum class Start
    {
        none,
        fromStop, // stopped before, playing now
        jumpBack  // playing on, from an earlier place
    };

    // Once per block, with the play head's report for it (none: no news, the
    // transport goes on as it was): how the transport starts with this block.
    Start startsWith (const juce::Optional<juce::AudioPlayHead::PositionInfo>& report, int blockSamples) noexcept;

    // True once the host has reported a transport and while it stands still
    // (a host with no transport at all, like the render tool, never is).
    bool isStopped() const noexcept { return reported && ! playing; }

private:
    bool reported = false;
    bool playing = false;
    bool positionKnown = false;
    int64_t expectedStart = 0; // where this block should start, carried on from the last report
    int previousBlock = 0;
};
} // namespace kavorex
