// The envelope view: its window, grid and layers from the parameters, the
// noise repeats, the time texts, and the picture in the Modern skin.

#include "VizTestSupport.h"

#include "controls/EnvelopeLayers.h"
#include "controls/EnvelopeView.h"

namespace kavorex
{
namespace
{
const juce::Rectangle<int> kEnvelopeBounds (12, 58, 560, 214);

struct EnvelopeRig
{
    void readParams (float (&values)[kNumParams]) const { placed.view.readParams (values); }

    double window() const
    {
        float values[kNumParams];
        readParams (values);
        return envelopeWindow (values);
    }

    std::vector<EnvelopeLayer> layers (int points = 536) const
    {
        float values[kNumParams];
        readParams (values);
        return buildEnvelopeLayers (values, envelopeWindow (values), points);
    }

    PlayingProcessor playing;
    PlacedView<EnvelopeView> placed { playing.processor, kEnvelopeBounds };
};

std::vector<juce::String> namesOf (const std::vector<EnvelopeLayer>& layers)
{
    std::vector<juce::String> names;
    for (const auto& l : layers)
        names.push_back (l.name);
    return names;
}
} // namespace

TEST (EnvelopeView, DefaultSoundSpansThreeTenthsOfASecond)
{
    EnvelopeRig rig;
    EXPECT_NEAR (0.3005, rig.window(), 1e-6);
    EXPECT_DOUBLE_EQ (0.05, envelopeGridStep (rig.window()));
    EXPECT_EQ ((std::vector<juce::String> { "AMP", "NOISE", "CLICK", "BEND +12 st" }), namesOf (rig.layers()));
    EXPECT_EQ (juce::Rectangle<float> (12, 30, 536, 160), rig.placed.view.plotArea());
}

TEST (EnvelopeView, WindowGridAndLabelsOfASlowDecay)
{
    EnvelopeRig rig;
    rig.playing.set (kAmpAttack, 0.0f);
    rig.playing.set (kAmpDecay, 1600.0f);
    const double window = rig.window();
    EXPECT_NEAR (1.2, window, 1e-6);
    EXPECT_DOUBLE_EQ (0.2, envelopeGridStep (window));
    std::vector<juce::String> labels;
    for (double t : envelopeGridTimes (window))
        labels.push_back (formatDuration (t));
    EXPECT_EQ ((std::vector<juce::String> { "200 ms", "400 ms", "600 ms", "800 ms", "1.00 s" }), labels);
    EXPECT_EQ (juce::String ("1.20 s"), formatDuration (window));
}

TEST (EnvelopeView, FormatsDurations)
{
    const std::pair<double, const char*> cases[] = { { 0.25, "250 ms" },  { 0.0025, "2 ms" }, { 0.0035, "4 ms" },
                                                     { 0.05, "50 ms" },   { 1.0, "1.00 s" },  { 1.5, "1.50 s" },
                                                     { 1.999, "2.00 s" }, { 2.0, "2.0 s" },   { 2.5, "2.5 s" },
                                                     { 4.0, "4.0 s" } };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ (juce::String (text), formatDuration (seconds)) << seconds;
}

TEST (EnvelopeView, GridStepIsTheFirstThatLeavesAtMostSevenLines)
{
    const std::pair<double, double> cases[] = { { 0.06, 0.01 }, { 0.069, 0.01 }, { 0.0701, 0.02 }, { 0.3005, 0.05 },
                                                { 0.7, 0.1 },   { 1.2, 0.2 },    { 1.5, 0.25 },    { 3.5, 0.5 },
                                                { 3.6, 1.0 },   { 4.0, 1.0 } };
    for (const auto& [window, step] : cases)
        EXPECT_DOUBLE_EQ (step, envelopeGridStep (window)) << window;
}

TEST (EnvelopeView, NothingOnShowsNoActiveLayers)
{
    EnvelopeRig rig;
    for (int index : { kToneLevel, kNoiseLevel, kClickLevel, kBendAmount })
        rig.playing.set (index, 0.0f);
    EXPECT_DOUBLE_EQ (0.06, rig.window());
    EXPECT_TRUE (rig.layers().empty());

    const SkinPalette& p = skinPaletteFor (rig.placed.view);
    const auto image = render (rig.placed.view);
    // "No active layers" in the middle of the plot (12..548 x 30..190).
    EXPECT_GT (countNear (image, { 230, 100, 100, 20 }, p.textDim, 30), 20);

    rig.playing.set (kFiltType, 1.0f);
    rig.playing.set (kFiltEnv, 2.0f);
    EXPECT_EQ ((std::vector<juce::String> { "FILTER" }), namesOf (rig.layers()));
}

TEST (EnvelopeView, RepeatedNoiseShowsOnePeakPerHit)
{
    EnvelopeRig rig;
    rig.playing.set (kMultiCount, 4.0f);
    rig.playing.set (kMultiSpace, 10.0f);
    const int points = 536;
    const double window = rig.window();
    const auto layers = rig.layers (points);
    ASSERT_EQ (juce::String ("NOISE x4"), layers[1].name);

    std::vector<double> peaks;
    const auto& v = layers[1].values;
    for (size_t k = 0; k < v.size(); ++k)
        if (v[k] == 1.0f && (k == 0 || v[k - 1] < 1.0f))
            peaks.push_back (static_cast<double> (k) * window / (points - 1));
    const double step = window / (points - 1);
    ASSERT_EQ (4u, peaks.size());
    for (size_t i = 0; i < peaks.size(); ++i)
        EXPECT_NEAR (0.01 * static_cast<double> (i), peaks[i], step) << i;
    // Between the repeats the level falls with the shorter time, min(1.6 x 10 ms, 200 ms).
    const size_t justBefore = static_cast<size_t> (std::floor (0.01 / step));
    EXPECT_NEAR (std::pow (0.001, static_cast<double> (justBefore) * step / 0.016), v[justBefore], 1e-3);
}

TEST (EnvelopeView, AmpEnvelopeFollowsTheCurveSetting)
{
    EnvelopeRig rig;
    rig.playing.set (kAmpAttack, 0.0f);
    rig.playing.set (kAmpDecay, 1000.0f);
    const int points = 1001; // 0.75 s in steps of 0.75 ms
    struct Case
    {
        float curve;
        double atHalfDecay;
    };
    const Case cases[] = { { 0.0f, 0.5 }, { 50.0f, std::pow (0.001, 0.5) }, { 100.0f, std::pow (0.001, 0.5) } };
    for (const auto& c : cases)
    {
        rig.playing.set (kAmpCurve, c.curve);
        const auto amp = rig.layers (points)[0];
        const size_t half = static_cast<size_t> (std::lround (0.5 / (0.75 / (points - 1))));
        EXPECT_NEAR (c.atHalfDecay, amp.values[half], 2e-3) << c.curve;
        EXPECT_FLOAT_EQ (1.0f, amp.values[0]);
    }
}

TEST (EnvelopeView, PlayedPartIsBrighterWhilePlaying)
{
    EnvelopeRig rig;
    rig.playing.set (kAmpDecay, 5000.0f);   // a 3.75 s window: the playhead moves slowly
    const juce::Point<int> early (60, 180); // inside the AMP area, far left of the middle
    rig.placed.view.triggerTime = VizBase::now() - 10.0;
    const auto idle = juce::Colour (pixel (render (rig.placed.view), early.x, early.y));
    rig.placed.view.triggerTime = VizBase::now() - 1.9;
    const auto played = juce::Colour (pixel (render (rig.placed.view), early.x, early.y));
    EXPECT_GT (played.getPerceivedBrightness(), idle.getPerceivedBrightness() + 0.05f);
}
} // namespace kavorex
