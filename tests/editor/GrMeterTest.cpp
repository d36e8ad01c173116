// The gain-reduction meter: segments lit from the top, its read-out, and
// repainting only for a visible change.

#include "EditorTestSupport.h"
#include "RepaintCounter.h"

#include "controls/GrMeter.h"

namespace kavorex
{
namespace
{
// A 34 x 120 meter: the segment area is (13, 18, 8, 83).
juce::Point<int> segmentCentre (int i)
{
    return { 17, static_cast<int> (18.0f + static_cast<float> (i) * 83.0f / 12.0f + 2.7f) };
}
} // namespace

class GrMeterLook : public ::testing::TestWithParam<Skin>
{};

TEST_P (GrMeterLook, LightsOneSegmentPer1Point5DbFromTheTop)
{
    struct Case
    {
        float value;
        int lit;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, 0, "0.0" },  { 0.2f, 0, "0.2" },    { 0.25f, 1, "0.2" },   { 1.5f, 2, "1.5" },
        { 3.24f, 3, "3.2" }, { 16.4f, 11, "16.4" }, { 16.5f, 12, "16.5" }, { 30.0f, 12, "30.0" },
    };
    SkinnedView host (GetParam());
    GrMeter meter ("GR", nullptr);
    host.place (meter, { 0, 0, 34, 120 });
    const SkinPalette& p = skinPaletteFor (meter);

    for (const auto& c : cases)
    {
        meter.value = c.value;
        const auto image = render (meter);
        for (int i = 0; i < GrMeter::kSegments; ++i)
        {
            const juce::Colour base (i < 4 ? p.highlight : (i < 8 ? 0xffff6a1a : p.accent));
            const auto expected = i < c.lit ? base : juce::Colours::black.overlaidWith (base.withAlpha (0.12f));
            const auto at = segmentCentre (i);
            EXPECT_TRUE (nearColour (pixel (image, at.x, at.y), expected.getARGB(), 2)) << c.value << " segment " << i;
        }
        EXPECT_EQ (juce::String (c.text), GrMeter::readoutText (c.value));
    }
}

TEST_P (GrMeterLook, CaptionAndReadoutUseTheSkinsColours)
{
    SkinnedView host (GetParam());
    GrMeter meter ("GR", nullptr);
    host.place (meter, { 0, 0, 34, 120 });
    meter.value = 8.8f;
    const SkinPalette& p = skinPaletteFor (meter);
    const auto image = render (meter);
    auto count = [&] (juce::Rectangle<int> area, juce::uint32 colour) {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += nearColour (pixel (image, x, y), colour, 30) ? 1 : 0;
        return n;
    };
    EXPECT_GT (count ({ 0, 0, 34, 14 }, p.textDim), 8);
    EXPECT_GT (count ({ 0, 105, 34, 15 }, p.value), 8);
}

INSTANTIATE_TEST_SUITE_P (BothSkins, GrMeterLook, ::testing::Values (Skin::Retro, Skin::Modern), skinName);

TEST (GrMeter, PollRepaintsOnlyWhenTheValueMovedMoreThanAHundredthOfASegment)
{
    float source = 0.0f;
    SkinnedView host (Skin::Modern);
    GrMeter meter ("GR", [&] { return source; });
    host.place (meter, { 0, 0, 34, 120 });
    auto& repaints = RepaintCounter::attachTo (meter);

    struct Step
    {
        float source, shown;
        int repaints;
    };
    const Step steps[] = {
        { 0.05f, 0.0f, 0 }, { 0.06f, 0.06f, 1 }, { 0.1f, 0.06f, 0 }, { 3.0f, 3.0f, 1 }, { 0.0f, 0.0f, 1 }
    };
    for (const auto& s : steps)
    {
        source = s.source;
        meter.poll();
        EXPECT_FLOAT_EQ (s.shown, meter.value) << s.source;
        EXPECT_EQ (s.repaints, repaints.takeCount()) << s.source;
    }
}
} // namespace kavorex
