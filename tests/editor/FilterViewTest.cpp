// The filter view: which curves it draws at which cutoffs, its legend and
// texts, and the picture in the Modern skin.

#include "VizTestSupport.h"

#include "controls/FilterView.h"

namespace kavorex
{
namespace
{
const juce::Rectangle<int> kFilterBounds (580, 58, 300, 214);

struct FilterRig
{
    FilterView::Picture picture() const { return placed.view.describe (VizBase::now()); }

    // A hit on a note, as the view's tick sees it.
    void hit (int note)
    {
        playing.render (1, note);
        placed.view.tick();
    }

    PlayingProcessor playing;
    PlacedView<FilterView> placed { playing.processor, kFilterBounds };
};

std::vector<juce::String> legendOf (const FilterView::Picture& picture)
{
    std::vector<juce::String> texts;
    for (const auto& entry : picture.legend)
        texts.push_back (entry.first);
    return texts;
}
} // namespace

TEST (FilterView, LegendNamesTypeAndCutoff)
{
    FilterRig rig;
    rig.playing.set (kFiltType, 1.0f);
    EXPECT_EQ ((std::vector<juce::String> { "NOISE LP24  4.0 kHz", "VOICE LP  12.0 kHz" }), legendOf (rig.picture()));

    rig.playing.set (kNoiseFilter, 3.0f);
    rig.playing.set (kNoiseCutoff, 850.0f);
    rig.playing.set (kFiltType, 2.0f);
    rig.playing.set (kFiltCutoff, 999.6f);
    EXPECT_EQ ((std::vector<juce::String> { "NOISE HP  850 Hz", "VOICE BP  1000 Hz" }), legendOf (rig.picture()));
}

TEST (FilterView, FrequencyTexts)
{
    const std::pair<double, const char*> cases[] = { { 850.0, "850 Hz" },    { 20.0, "20 Hz" },
                                                     { 12.5, "12 Hz" },      { 999.4, "999 Hz" },
                                                     { 1000.0, "1.0 kHz" },  { 4000.0, "4.0 kHz" },
                                                     { 12345.0, "12.3 kHz" } };
    for (const auto& [f, text] : cases)
        EXPECT_EQ (juce::String (text), filterFrequencyText (f)) << f;
}

TEST (FilterView, BothOffSaysSo)
{
    FilterRig rig;
    rig.playing.set (kNoiseLevel, 0.0f);
    EXPECT_TRUE (rig.picture().curves.empty());
    EXPECT_TRUE (rig.picture().legend.empty());
    const SkinPalette& p = skinPaletteFor (rig.placed.view);
    // "Noise and voice filter are off" across the middle of the plot (12..288 x 30..190).
    EXPECT_GT (countNear (render (rig.placed.view), { 40, 100, 220, 20 }, p.textDim, 30), 30);
}

TEST (FilterView, SweepShiftsTheCurveForFourSecondsAndLeavesAReference)
{
    FilterRig rig;
    rig.playing.set (kNoiseTrack, 0.0f);
    rig.playing.set (kNoiseSweep, 1.0f);
    rig.hit (60);
    rig.playing.processor.engineForTesting().monitorForTesting().envSweep = 0.5f; // the latest voice's sweep envelope
    auto& view = rig.placed.view;

    auto curves = view.describe (VizBase::now()).curves;
    ASSERT_EQ (2u, curves.size());
    EXPECT_DOUBLE_EQ (4000.0, curves[0].cutoff); // the reference at the knob's cutoff
    EXPECT_FALSE (curves[0].style.filled);
    EXPECT_FLOAT_EQ (1.0f, curves[0].style.strokeWidth);
    EXPECT_NEAR (4000.0 * std::sqrt (2.0), curves[1].cutoff, 1e-3);
    EXPECT_TRUE (curves[1].style.filled);

    curves = view.describe (view.triggerTime + 4.01).curves;
    ASSERT_EQ (1u, curves.size());
    EXPECT_DOUBLE_EQ (4000.0, curves[0].cutoff);

    rig.playing.processor.engineForTesting().monitorForTesting().envSweep = 0.01f; // within 2 %: no reference
    EXPECT_EQ (1u, view.describe (VizBase::now()).curves.size());
}

TEST (FilterView, KeyTrackingFollowsTheLatestNoteAfterTheSweepEnds)
{
    FilterRig rig;
    rig.playing.set (kNoiseTrack, 100.0f);
    rig.playing.set (kNoiseSweep, 1.0f);
    rig.playing.set (kFiltType, 1.0f);
    rig.playing.set (kFiltCutoff, 1000.0f);
    rig.playing.set (kFiltTrack, 50.0f);
    rig.hit (72);
    rig.playing.processor.engineForTesting().monitorForTesting().envSweep = 1.0f;
    auto& view = rig.placed.view;

    auto curves = view.describe (view.triggerTime + 1.0).curves;
    EXPECT_NEAR (16000.0, curves[1].cutoff, 1e-2); // one octave of key, one of sweep
    EXPECT_NEAR (1000.0 * std::sqrt (2.0), curves[2].cutoff, 1e-3);
    curves = view.describe (view.triggerTime + 5.0).curves;
    EXPECT_NEAR (8000.0, curves[1].cutoff, 1e-2);
    EXPECT_EQ (juce::String ("NOISE LP24  8.0 kHz"), view.describe (view.triggerTime + 5.0).legend[0].first);
}

TEST (FilterView, DrawsEachCurvesCutoffMarkerOnTheZeroLine)
{
    FilterRig rig;
    rig.playing.set (kNoiseTrack, 0.0f);
    rig.playing.set (kFiltType, 3.0f);
    rig.playing.set (kFiltCutoff, 300.0f);
    auto& view = rig.placed.view;
    const auto plot = view.plotArea();
    const auto image = render (view);
    struct Marker
    {
        double f;
        juce::uint32 colour;
    };
    for (const Marker m : { Marker { 4000.0, VizBase::blue }, Marker { 300.0, VizBase::orange } })
    {
        const juce::Point<float> centre (filterPlotX (plot, m.f), filterPlotY (plot, 0.0));
        EXPECT_TRUE (nearColour (pixel (image, centre + juce::Point<float> (0.0f, -2.5f)), m.colour, 2)) << m.f;
    }
}

TEST (FilterView, ResponsesOfTheFourTypes)
{
    struct Case
    {
        FilterShape shape;
        double r, f, dB;
    };
    const Case cases[] = {
        { FilterShape::lowPass12, 0.0, 1000.0, -6.0206 }, // m = 2 at the cutoff: |H| = 1/2
        { FilterShape::lowPass12, 0.0, 10.0, 0.0 },        { FilterShape::lowPass12, 0.5, 1000.0, -0.1720 }, // m = 1.02
        { FilterShape::lowPass24, 0.0, 1000.0, -12.0412 }, { FilterShape::highPass, 0.0, 1000.0, -6.0206 },
        { FilterShape::highPass, 0.0, 100000.0, 0.0 },     { FilterShape::bandPass, 0.3, 1000.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR (c.dB, filterResponseDb (c.shape, 1000.0, c.r, c.f), 2e-3)
            << static_cast<int> (c.shape) << " " << c.f;
    }
    EXPECT_EQ (FilterShape::highPass, filterShapeFor (7));
    EXPECT_EQ (FilterShape::lowPass12, filterShapeFor (1));
}
} // namespace kavorex
