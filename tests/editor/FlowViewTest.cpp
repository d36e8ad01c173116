// The signal-flow view: which blocks are on, what their subtitles say, and how
// links and blocks look silent and with a signal.

#include "VizTestSupport.h"

#include "controls/FlowView.h"

#include <functional>

namespace kavorex
{
namespace
{
const juce::Rectangle<int> kFlowBounds (888, 58, 340, 214);

struct FlowRig
{
    FlowView::Blocks blocks() const { return placed.view.buildBlocks (placed.view.contentArea()); }

    PlayingProcessor playing;
    PlacedView<FlowView> placed { playing.processor, kFlowBounds };
};
} // namespace

TEST (FlowView, SubtitlesAndOnStatesFollowTheSound)
{
    struct Case
    {
        const char* what;
        std::function<void (FlowRig&)> setUp;
        int block;
        const char* subtitle;
        bool on;
    };
    const Case cases[] = {
        { "default wave", [] (FlowRig&) {}, FlowView::tone, "SDS Tri", true },
        { "stepped wave", [] (FlowRig& r) { r.playing.set (kToneWave, 5.0f); }, FlowView::tone, "Stepped", true },
        { "tone off", [] (FlowRig& r) { r.playing.set (kToneLevel, 0.4f); }, FlowView::tone, "SDS Tri", false },
        { "amp decay", [] (FlowRig& r) { r.playing.set (kAmpDecay, 1234.4f); }, FlowView::ampEnv, "1234 ms", true },
        { "amp without tone", [] (FlowRig& r) { r.playing.set (kToneLevel, 0.0f); }, FlowView::ampEnv, "", false },
        { "EPROM noise", [] (FlowRig& r) { r.playing.set (kNoiseType, 5.0f); }, FlowView::noise, "EPROM", true },
        { "noise filter", [] (FlowRig& r) { r.playing.set (kNoiseFilter, 2.0f); }, FlowView::noiseFilter, "BP", true },
        { "click on", [] (FlowRig&) {}, FlowView::click, "Pulse/Noise/Blip", true },
        { "click off", [] (FlowRig& r) { r.playing.set (kClickLevel, 0.0f); }, FlowView::click, "off", false },
        { "mix with noise only", [] (FlowRig& r) { r.playing.set (kToneLevel, 0.0f); }, FlowView::mix, "", true },
        { "voice filter off", [] (FlowRig&) {}, FlowView::filter, "off", false },
        { "voice filter HP", [] (FlowRig& r) { r.playing.set (kFiltType, 3.0f); }, FlowView::filter, "HP", true },
        { "digital clean", [] (FlowRig& r) { r.playing.set (kDrive, 0.0f); }, FlowView::digital, "clean", false },
        { "digital in Lo-Fi mode",
          [] (FlowRig& r) {
              r.playing.set (kDrive, 0.0f);
              r.playing.processor.setEngineMode (2);
          },
          FlowView::digital, "on", true },
        { "digital with bits",
          [] (FlowRig& r) {
              r.playing.set (kDrive, 0.0f);
              r.playing.set (kBits, 15.0f);
          },
          FlowView::digital, "on", true },
        { "EQ and reverb", [] (FlowRig& r) { r.playing.set (kCompOn, 0.0f); }, FlowView::fx, "EQ REV", true },
        { "everything", [] (FlowRig& r) { r.playing.set (kCompOn, 1.0f); }, FlowView::fx, "EQ CMP REV", true },
        { "compressor only",
          [] (FlowRig& r) {
              r.playing.set (kEqOn, 0.0f);
              r.playing.set (kRevOn, 0.0f);
              r.playing.set (kCompOn, 1.0f);
          },
          FlowView::fx, "CMP", true },
        { "no effect",
          [] (FlowRig& r) {
              r.playing.set (kEqOn, 0.0f);
              r.playing.set (kRevOn, 0.0f);
              r.playing.set (kCompOn, 0.0f);
          },
          FlowView::fx, "off", false },
        { "out with no effect",
          [] (FlowRig& r) {
              r.playing.set (kEqOn, 0.0f);
              r.playing.set (kRevOn, 0.0f);
          },
          FlowView::out, "", true },
    };
    for (const auto& c : cases)
    {
        FlowRig rig;
        rig.playing.set (kCompOn, 0.0f);
        c.setUp (rig);
        const auto block = rig.blocks()[static_cast<size_t> (c.block)];
        EXPECT_EQ (juce::String (c.subtitle), block.subtitle) << c.what;
        EXPECT_EQ (c.on, block.on) << c.what;
    }
}

TEST (FlowView, BlocksSitInFourColumnsOverTheContent)
{
    FlowRig rig;
    const auto blocks = rig.blocks();
    // Content (12, 30, 316, 174): block width 71.5, pitch 81.5, top 32, span 136.
    const juce::Point<float> expected[] = { { 12, 32 },
                                            { 12, 100 },
                                            { 12, 168 },
                                            { 93.5f, 32 },
                                            { 93.5f, 100 },
                                            { 175, 66 },
                                            { 256.5f, 32 },
                                            { 256.5f, 32 + 136.0f / 3 },
                                            { 256.5f, 32 + 272.0f / 3 },
                                            { 256.5f, 168 } };
    const char* names[] = { "TONE", "NOISE", "CLICK", "AMP ENV", "N.FILTER", "MIX", "FILTER", "DIGITAL", "FX", "OUT" };
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        EXPECT_EQ (juce::String (names[i]), blocks[i].name);
        EXPECT_NEAR (expected[i].x, blocks[i].position.x, 1e-4f) << names[i];
        EXPECT_NEAR (expected[i].y, blocks[i].position.y, 1e-4f) << names[i];
    }
}

TEST (FlowView, OffBlocksAreDashedAndOutIsAlwaysOn)
{
    FlowRig rig;
    rig.playing.set (kEqOn, 0.0f);
    rig.playing.set (kRevOn, 0.0f);
    rig.playing.set (kCompOn, 0.0f);
    const SkinPalette& p = skinPaletteFor (rig.placed.view);
    const auto image = render (rig.placed.view);

    // The FX block's top edge (y 122.67): dashes of 3 with gaps of 3.
    const juce::Rectangle<int> fxTop (268, 122, 48, 1);
    const int gaps = countNear (image, fxTop, p.panel, 1);
    EXPECT_GT (gaps, 12);
    EXPECT_LT (gaps, 36);
    EXPECT_EQ (p.panel, pixel (image, 262, 148));       // body of an off block
    EXPECT_EQ (p.panelRaised, pixel (image, 262, 193)); // OUT's body
    // OUT's top edge (y 168) is one solid line.
    const juce::Rectangle<int> outTop (268, 168, 48, 1);
    EXPECT_EQ (48, countNear (image, outTop, pixel (image, 268, 168), 2));
    EXPECT_EQ (0, countNear (image, outTop, p.panel, 2));
}

TEST (FlowView, LinksAndGlowLightUpOnlyWithASignal)
{
    FlowRig rig;
    const juce::Rectangle<int> toneToAmp (85, 45, 7, 8); // the link from TONE to AMP ENV
    const juce::Rectangle<int> glowLeftOfTone (9, 45, 2, 8);
    const SkinPalette& p = skinPaletteFor (rig.placed.view);

    auto silent = render (rig.placed.view);
    EXPECT_EQ (0, countNear (silent, toneToAmp, VizBase::teal, 60));
    EXPECT_EQ (2 * 8, countNear (silent, glowLeftOfTone, p.panel, 0));

    rig.placed.view.sourceLevels[VizBase::tone] = 0.4f;
    auto lit = render (rig.placed.view);
    EXPECT_GT (countNear (lit, toneToAmp, VizBase::teal, 90), 0);
    const auto glow = juce::Colour (p.panel).overlaidWith (juce::Colour (VizBase::teal).withAlpha (0.25f * 0.88f));
    EXPECT_TRUE (nearColour (pixel (lit, 10, 49), glow.getARGB(), 2));
}
} // namespace kavorex
