// The equalizer graph: its geometry, dragging, the wheel, double-clicks, the
// change polling, and the curve and nodes as drawn in both skins.

#include "DefaultSound.h"
#include "RepaintCounter.h"

#include "controls/EqBands.h"
#include "controls/EqControls.h"
#include "controls/EqGraph.h"
#include "effects/MasterEq.h"

#include <map>
#include <set>

namespace kavorex
{
namespace
{
constexpr int kBandLC = 0, kBandLS = 1, kBand1 = 2, kBand2 = 3, kBandHS = 6;

// The graph at the Modern layout's size, beside its panel.
struct EqRig
{
    explicit EqRig (Skin skin = Skin::Modern) : host (skin)
    {
        setAllDefaults (processor);
        host.place (controls, { 470, 0, 300, 190 });
        host.place (graph, { 0, 0, 470, 190 });
    }

    juce::Point<float> node (int band) const { return graph.bandPosition (band); }

    void press (juce::Point<float> at) { graph.mouseDown (mouseAt (graph, at, kLeftButton, at)); }
    void doubleClick (juce::Point<float> at) { graph.mouseDoubleClick (mouseAt (graph, at, kLeftButton, at, 2)); }
    void wheel (float deltaY)
    {
        const juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
        graph.mouseWheelMove (mouseAt (graph, node (kBandHS), {}, node (kBandHS)), details);
    }

    KavorexProcessor processor;
    SkinnedView host;
    EqControls controls { processor.parameters() };
    EqGraph graph { processor.parameters(), &controls };
};

// Every value a host receives arrives between a begin and an end of the
// same parameter, and every gesture that began has ended.
::testing::AssertionResult insideGestures (const std::vector<std::string>& events)
{
    std::set<int> open;
    int changes = 0;
    for (const auto& e : events)
    {
        const int index = std::stoi (e.substr (e.find (' ') + 1));
        if (e.rfind ("begin", 0) == 0)
            open.insert (index);
        else if (e.rfind ("end", 0) == 0)
            open.erase (index);
        else if (open.count (index) == 0)
            return ::testing::AssertionFailure() << e << " outside a gesture";
        else
            ++changes;
    }
    if (! open.empty())
        return ::testing::AssertionFailure() << "a gesture was left open";
    if (changes == 0)
        return ::testing::AssertionFailure() << "no change reached the host";
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (EqGraph, MapsFrequencyAndGainOntoThePlot)
{
    EqRig rig;
    const auto& g = rig.graph;
    EXPECT_EQ (juce::Rectangle<float> (4, 4, 462, 182), g.plotArea());
    EXPECT_NEAR (265.6f, g.freqToX (1000.0f), 0.05f);
    EXPECT_FLOAT_EQ (4.0f, g.freqToX (20.0f));
    EXPECT_NEAR (466.0f, g.freqToX (20000.0f), 1e-3f);
    EXPECT_NEAR (1000.0f, g.xToFreq (g.freqToX (1000.0f)), 0.1f);
    EXPECT_FLOAT_EQ (20.0f, g.xToFreq (-50.0f));
    EXPECT_NEAR (20000.0f, g.xToFreq (900.0f), 0.01f);
    EXPECT_FLOAT_EQ (95.0f, g.gainToY (0.0f));
    EXPECT_FLOAT_EQ (4.0f, g.gainToY (20.0f));
    EXPECT_FLOAT_EQ (186.0f, g.gainToY (-20.0f));
    EXPECT_FLOAT_EQ (-10.0f, g.yToGain (140.5f));
}

TEST (EqGraph, DragsAreClampedToTheBandsRangesAndCutsMoveOnlySideways)
{
    struct Case
    {
        const char* what;
        int band;
        juce::Point<float> to;
        float freq, gain;
    };
    const Case cases[] = {
        { "top edge of the plot", kBand2, { 200.0f, 4.0f }, -1.0f, 18.0f },
        { "above the plot", kBand2, { 200.0f, -40.0f }, -1.0f, 18.0f },
        { "below the plot", kBand2, { 200.0f, 300.0f }, -1.0f, -18.0f },
        { "past the right edge", kBand2, { 600.0f, 95.0f }, 16000.0f, 0.0f },
        { "low shelf past the right edge", kBandLS, { 600.0f, 95.0f }, 800.0f, 0.0f },
        { "low cut past the left edge", kBandLC, { -30.0f, 10.0f }, 20.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        EqRig rig;
        const EqBand& band = eqBands[c.band];
        setPlain (rig.processor, kEqLcSlope, 1.0f);
        const auto start = rig.node (c.band);
        const float before[3] = { plain (rig.processor, kEqLowGain), plain (rig.processor, kEqB1Gain),
                                  plain (rig.processor, kEqHighGain) };
        HostRecorder recorder (rig.processor);

        drag (rig.graph, start, { { c.to - start, 0 } }, 0);

        EXPECT_EQ (c.band, rig.controls.selectedBand) << c.what;
        if (c.freq > 0.0f)
        {
            EXPECT_NEAR (c.freq, plain (rig.processor, band.freqParam), c.freq * 1e-4f) << c.what;
        }
        if (band.gainParam >= 0)
        {
            EXPECT_FLOAT_EQ (c.gain, plain (rig.processor, band.gainParam)) << c.what;
        }
        else
        {
            EXPECT_FLOAT_EQ (start.y, rig.node (c.band).y) << c.what; // a cut node stays on the 0 dB line
        }
        EXPECT_TRUE (insideGestures (recorder.events)) << c.what;
        // Nothing but the dragged band's frequency and gain moved.
        for (const auto& e : recorder.events)
        {
            const int index = std::stoi (e.substr (e.find (' ') + 1));
            EXPECT_TRUE (index == band.freqParam || index == band.gainParam) << c.what << ": " << e;
        }
        if (c.band != kBandLS)
        {
            EXPECT_EQ (before[0], plain (rig.processor, kEqLowGain));
        }
        EXPECT_EQ (before[1], plain (rig.processor, kEqB1Gain));
        EXPECT_EQ (before[2], plain (rig.processor, kEqHighGain));
    }
}

TEST (EqGraph, PressAwayFromEveryNodeChangesNothing)
{
    EqRig rig;
    HostRecorder recorder (rig.processor);
    drag (rig.graph, { 440.0f, 20.0f }, { { { -200.0f, 50.0f }, 0 } }, 0);
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (EqControls::kInitialBand, rig.controls.selectedBand);
}

TEST (EqGraph, DoubleClickOnACutNodeCyclesItsSlopeOffAnd12dB)
{
    EqRig rig;
    setPlain (rig.processor, kEqLcSlope, 2.0f);
    HostRecorder recorder (rig.processor);
    const float expected[] = { 0.0f, 1.0f, 0.0f };
    for (float slope : expected)
    {
        rig.doubleClick (rig.node (kBandLC));
        EXPECT_FLOAT_EQ (slope, plain (rig.processor, kEqLcSlope));
    }
    EXPECT_EQ ("begin 54|change 54|end 54|begin 54|change 54|end 54|begin 54|change 54|end 54", recorder.summary());
}

TEST (EqGraph, PressTakesTheNearerNodeDoubleClickTheLowerBand)
{
    EqRig rig;
    // Bands "1" and "2" one dB either side of 0 at 1 kHz: 4.55 pixels apart from the middle.
    setPlain (rig.processor, kEqB1Freq, 1000.0f);
    setPlain (rig.processor, kEqB2Freq, 1000.0f);
    setPlain (rig.processor, kEqB1Gain, 1.0f);
    setPlain (rig.processor, kEqB2Gain, -1.0f);
    const juce::Point<float> between (rig.graph.freqToX (1000.0f), rig.graph.gainToY (-0.6f));

    rig.controls.selectBand (kBandHS);
    drag (rig.graph, between, {}, 0);
    EXPECT_EQ (kBand2, rig.controls.selectedBand);

    rig.doubleClick (between);
    EXPECT_FLOAT_EQ (0.0f, plain (rig.processor, kEqB1Gain));
    EXPECT_FLOAT_EQ (-1.0f, plain (rig.processor, kEqB2Gain));
}

TEST (EqGraph, WheelTurnsTheSelectedBandsQWhereverThePointerIs)
{
    EqRig rig;
    rig.controls.selectBand (kBand1);
    HostRecorder recorder (rig.processor);

    rig.wheel (0.125f); // over the high shelf's node
    EXPECT_NEAR (1.0724f, plain (rig.processor, kEqB1Q), 1e-4f);
    EXPECT_EQ ("begin 59|change 59|end 59", recorder.summary());

    rig.wheel (-100.0f);
    EXPECT_FLOAT_EQ (0.2f, plain (rig.processor, kEqB1Q));
    rig.wheel (100.0f);
    EXPECT_FLOAT_EQ (12.0f, plain (rig.processor, kEqB1Q));

    recorder.events.clear();
    rig.controls.selectBand (kBandLS);
    rig.wheel (0.125f);
    EXPECT_TRUE (recorder.events.empty());
}

TEST (EqGraph, RepaintsOnlyWhenAParameterChangedSinceTheLastTick)
{
    EqRig rig;
    auto& repaints = RepaintCounter::attachTo (rig.graph);
    rig.graph.timerCallback();
    EXPECT_EQ (1, repaints.takeCount()); // nothing drawn yet
    rig.graph.timerCallback();
    EXPECT_EQ (0, repaints.takeCount());

    setPlain (rig.processor, kRevSize, 10.0f); // any parameter: the graph does not know which it shows
    rig.graph.timerCallback();
    EXPECT_EQ (1, repaints.takeCount());
    rig.graph.timerCallback();
    EXPECT_EQ (0, repaints.takeCount());
}

class EqGraphLook : public ::testing::TestWithParam<Skin>
{};

TEST_P (EqGraphLook, CurveAndFillFollowTheSwitchAndNodesDimWhenFlat)
{
    EqRig rig (GetParam());
    const SkinPalette& p = skinPaletteFor (rig.graph);
    setPlain (rig.processor, kEqB2Freq, 1000.0f);
    setPlain (rig.processor, kEqB2Gain, 12.0f);
    const float x = rig.graph.freqToX (1000.0f);
    // A vertex of the curve where it runs flat, clear of every node.
    float values[kNumParams];
    for (int i = 0; i < kNumParams; ++i)
        values[i] = plain (rig.processor, i);
    const auto area = rig.graph.plotArea();
    const float curveX = area.getX() + 230.0f * area.getWidth() / 240.0f;
    const auto dB = eqResponseDb (designEqSections (values, EqGraph::kDesignRate), rig.graph.xToFreq (curveX),
                                  EqGraph::kDesignRate);
    const juce::Point<float> onCurve (curveX, rig.graph.gainToY (static_cast<float> (dB)));
    const juce::Point<float> inFill (x - 40.0f, rig.graph.gainToY (1.0f));
    // Below the 0 dB line and the curve, inside the node of band "1", clear of its letter.
    const juce::Point<float> flatNode = rig.node (kBand1) + juce::Point<float> (-5.0f, 3.0f);

    struct Look
    {
        float eqOn;
        juce::uint32 curve, fill;
    };
    const Look looks[] = { { 1.0f, p.value, 0xffff6a1a }, { 0.0f, p.textDim, p.textDim } };
    for (const auto& look : looks)
    {
        setPlain (rig.processor, kEqOn, look.eqOn);
        const auto image = render (rig.graph);
        const auto background = juce::Colour (p.graphBackground);
        EXPECT_TRUE (nearColour (pixel (image, onCurve), look.curve, 40)) << look.eqOn;
        EXPECT_TRUE (nearColour (pixel (image, inFill),
                                 background.interpolatedWith (juce::Colour (look.fill), 46.0f / 255.0f).getARGB(), 3))
            << look.eqOn;
        EXPECT_TRUE (nearColour (
            pixel (image, flatNode),
            background.overlaidWith (juce::Colour (eqBands[kBand1].colour).withAlpha (0.35f)).getARGB(), 3));
    }
}

TEST_P (EqGraphLook, ShowsEqOffAtTheTopRightOnlyWhenOff)
{
    EqRig rig (GetParam());
    const SkinPalette& p = skinPaletteFor (rig.graph);
    const juce::Rectangle<int> corner (380, 4, 86, 14);
    auto textPixels = [&] {
        const auto image = render (rig.graph);
        int count = 0;
        for (int y = corner.getY(); y < corner.getBottom(); ++y)
            for (int x = corner.getX(); x < corner.getRight(); ++x)
                count += nearColour (pixel (image, x, y), p.textDim, 24) ? 1 : 0;
        return count;
    };
    EXPECT_EQ (0, textPixels());
    setPlain (rig.processor, kEqOn, 0.0f);
    EXPECT_GT (textPixels(), 20);
}

TEST_P (EqGraphLook, DoubleClickResetsABellAndItsNodeDims)
{
    EqRig rig (GetParam());
    setPlain (rig.processor, kEqB1Gain, 6.0f);
    const auto& p = skinPaletteFor (rig.graph);
    const juce::Colour colour (eqBands[kBand1].colour);
    const auto background = juce::Colour (p.graphBackground);
    auto nodeColour = [&] { return pixel (render (rig.graph), rig.node (kBand1) + juce::Point<float> (-5.0f, 3.0f)); };

    EXPECT_TRUE (nearColour (nodeColour(), colour.getARGB(), 3));
    rig.doubleClick (rig.node (kBand1));
    EXPECT_FLOAT_EQ (0.0f, plain (rig.processor, kEqB1Gain));
    EXPECT_TRUE (nearColour (nodeColour(), background.overlaidWith (colour.withAlpha (0.35f)).getARGB(), 3));
}

INSTANTIATE_TEST_SUITE_P (BothSkins, EqGraphLook, ::testing::Values (Skin::Retro, Skin::Modern), skinName);
} // namespace kavorex
