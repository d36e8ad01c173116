// The three live views repaint on a tick only when their picture changes:
// while a sound plays, not once it has died away, and at once for a
// parameter change or a new hit.

#include "RepaintCounter.h"
#include "VizTestSupport.h"

#include "controls/EnvelopeView.h"
#include "controls/FilterView.h"
#include "controls/FlowView.h"

namespace kavorex
{
namespace
{
struct ThreeViews
{
    ThreeViews()
    {
        host.place (envelope, { 12, 58, 560, 214 });
        host.place (filter, { 580, 58, 300, 214 });
        host.place (flow, { 888, 58, 340, 214 });
        for (VizBase* v : views)
            counters.push_back (&RepaintCounter::attachTo (*v));
    }

    // The repaints of each view over some ticks.
    std::vector<int> tick (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            for (VizBase* v : views)
                v->tick();
        std::vector<int> counts;
        for (auto* c : counters)
            counts.push_back (c->takeCount());
        return counts;
    }

    // As if the wall clock had run on: the playhead and the sweep are over.
    void letTimePass (double seconds)
    {
        for (VizBase* v : views)
            v->triggerTime -= seconds;
    }

    PlayingProcessor playing;
    SkinnedView host { Skin::Modern };
    EnvelopeView envelope { liveSourceOf (playing.processor) };
    FilterView filter { liveSourceOf (playing.processor) };
    FlowView flow { liveSourceOf (playing.processor) };
    std::vector<VizBase*> views { &envelope, &filter, &flow };
    std::vector<RepaintCounter*> counters;
};

const std::vector<int> kNone { 0, 0, 0 };
const std::vector<int> kEach { 1, 1, 1 };

// Renders until the voice has ended and the output is below -100 dB. The
// integer reverb's tail does not reach exact zero: it settles on a few steps
// of the least significant bit, which the views must not take for a sound.
void renderUntilSilent (PlayingProcessor& playing)
{
    const auto& monitor = playing.processor.monitor();
    for (int block = 0; block < 48000 * 20 / PlayingProcessor::kBlock; ++block)
    {
        playing.render (1);
        if (monitor.peakVoice.load() == 0.0f && monitor.outputPeak.load() < 1.0e-5f)
            return;
    }
    FAIL() << "the sound never died away";
}
} // namespace

TEST (VizIdle, NoRepaintOnceTheSoundHasDiedAwayUntilSomethingChanges)
{
    ThreeViews rig;
    EXPECT_EQ (kEach, rig.tick()); // nothing drawn yet
    EXPECT_EQ (kNone, rig.tick (5));

    rig.playing.render (4, 48);
    EXPECT_EQ (kEach, rig.tick()); // the hit, at once

    // While the sound plays, the playhead and the flow's highlights move on every tick.
    rig.playing.render (4);
    const auto playing = rig.tick (3);
    EXPECT_EQ (3, playing[0]);
    EXPECT_EQ (3, playing[2]);

    renderUntilSilent (rig.playing);
    rig.letTimePass (5.0);
    rig.tick (120); // the held levels fall below anything a pixel shows
    EXPECT_EQ (kNone, rig.tick (30));

    rig.playing.set (kAmpDecay, 350.0f);
    EXPECT_EQ (kEach, rig.tick());
    EXPECT_EQ (kNone, rig.tick (3));

    rig.playing.processor.setEngineMode (1); // read by the flow view only, but it is part of every view's state
    EXPECT_EQ (kEach, rig.tick());
    EXPECT_EQ (kNone, rig.tick (3));

    rig.playing.render (1, 60);
    EXPECT_EQ (kEach, rig.tick());
}

TEST (VizIdle, HeldLevelsJumpUpAndFallByAFixedFactorPerTick)
{
    ThreeViews rig;
    auto& monitor = rig.playing.processor.engineForTesting().monitorForTesting();
    monitor.peakNoise = 0.5f;
    monitor.outputPeak = 0.25f;
    rig.flow.tick();
    EXPECT_FLOAT_EQ (0.5f, rig.flow.sourceLevels[VizBase::noise]);
    EXPECT_FLOAT_EQ (0.25f, rig.flow.outputLevel);
    monitor.peakNoise = 0.1f;
    monitor.outputPeak = 0.3f;
    rig.flow.tick();
    EXPECT_FLOAT_EQ (0.41f, rig.flow.sourceLevels[VizBase::noise]);
    EXPECT_FLOAT_EQ (0.3f, rig.flow.outputLevel);
}

TEST (VizIdle, AViewOpenedAfterNotesWerePlayedTakesItsFirstTickAsAHit)
{
    PlayingProcessor playing;
    playing.render (1, 60);
    FlowView view (liveSourceOf (playing.processor));
    EXPECT_LT (view.triggerTime, 0.0);
    view.tick();
    EXPECT_NEAR (VizBase::now(), view.triggerTime, 1.0);
    EXPECT_EQ (1, view.lastTriggerCount);
}
} // namespace kavorex
