#include "MainView.h"

#include "../controls/Choice.h"
#include "../controls/EqControls.h"
#include "../controls/EqGraph.h"
#include "../controls/Knob.h"
#include "../controls/Led.h"
#include "../plugin/KavorexProcessor.h"

#include <cmath>

namespace kavorex
{
namespace
{
int totalWeight (const Section& section)
{
    int sum = 0;
    for (const auto& item : section.items)
        sum += item.weight;
    return sum;
}
} // namespace

template <typename ControlType>
ControlType& MainView::own (std::unique_ptr<ControlType> control)
{
    auto& ref = *control;
    addAndMakeVisible (ref);
    ownedControls.push_back (std::move (control));
    return ref;
}

SectionItem MainView::knob (ParamIndex index, juce::Colour colour, int weight)
{
    auto& control = own (std::make_unique<Knob> (processor.parameters(), index, colour));
    if (index < kNumPadSoundParams)
        soundKnobs.push_back (&control);
    return { &control, weight };
}

SectionItem MainView::choice (ParamIndex index, int weight)
{
    auto& control = own (std::make_unique<Choice> (processor.parameters(), index));
    if (index < kNumPadSoundParams)
        soundChoices.emplace_back (&control, index);
    return { &control, weight };
}

SectionItem MainView::led (ParamIndex index)
{
    return { &own (std::make_unique<Led> (processor.parameters(), index)), 56 };
}

void MainView::buildEqualizer (Section& section, int graphWeight, int controlsWeight)
{
    // The graph reads the selected band from the controls, so they come first.
    auto& controls = own (std::make_unique<EqControls> (processor.parameters()));
    auto& graph = own (std::make_unique<EqGraph> (processor.parameters(), &controls));
    controls.onBandSelected = [&graph] { graph.repaint(); };
    section.items = { { &graph, graphWeight }, { &controls, controlsWeight } };
}

void MainView::buildDynamics (Section& section, int knobWeight, juce::Colour limiterColour)
{
    const auto& monitor = processor.monitor();
    auto meter = [this] (const std::atomic<float>& source) -> SectionItem {
        auto& m = own (std::make_unique<GrMeter> ("GR", [&source] { return source.load(); }));
        grMeters.push_back (&m);
        return { &m, 34 };
    };

    section.items.push_back (led (kCompOn));
    for (ParamIndex index : { kCompThresh, kCompRatio, kCompAttack, kCompRelease, kCompMakeup, kCompMix })
        section.items.push_back (knob (index, section.accent, knobWeight));
    section.items.push_back (meter (monitor.compGainReduction));
    section.items.push_back (led (kLimOn));
    for (ParamIndex index : { kLimDrive, kLimCeiling, kLimRelease })
        section.items.push_back (knob (index, limiterColour, knobWeight));
    section.items.push_back (meter (monitor.limGainReduction));
}

void MainView::addVoiceSections (const SectionStyle (&style)[9], int page)
{
    struct ChoiceItem
    {
        ParamIndex index;
        int weight;
    };
    struct Layout
    {
        int group;
        std::vector<ChoiceItem> choices;
        std::vector<ParamIndex> knobs;
    };
    const Layout layouts[9] = {
        { 0,
          { { kToneWave, 92 } },
          { kTonePitch, kToneTrack, kToneShape, kToneLevel, kToneOver, kToneOverRat, kSkinLevel, kSkinRatio } },
        { 0, {}, { kBendAmount, kBendTime, kBendCurve, kBendVel } },
        { 0, { { kClickType, 92 } }, { kClickLevel, kClickTone, kClickDecay } },
        { 1,
          { { kNoiseType, 92 }, { kNoiseFilter, 80 } },
          { kNoiseLevel, kNoiseColor, kNoiseCutoff, kNoiseReso, kNoiseSweep, kNoiseSwTime, kNoiseTrack, kNoiseAttack,
            kNoiseDecay } },
        { 1, { { kFiltType, 80 } }, { kFiltCutoff, kFiltReso, kFiltEnv, kFiltDecay, kFiltTrack } },
        { 2, { { kAmpMode, 92 } }, { kAmpAttack, kAmpHold, kAmpDecay, kAmpCurve, kAmpRelease, kAmpVel } },
        { 2, { { kMultiTarget, 80 } }, { kMultiCount, kMultiSpace, kMultiSpread } },
        { 2, {}, { kDrive, kBits, kRate } },
        { 2, { { kModDest, 92 } }, { kModAmount } },
    };

    for (int s = 0; s < 9; ++s)
    {
        const auto& layout = layouts[s];
        Section section { style[s].title, juce::Colour (style[s].accent), {}, {}, page };
        for (const auto& item : layout.choices)
            section.items.push_back (choice (item.index, item.weight));
        for (ParamIndex index : layout.knobs)
            section.items.push_back (knob (index, section.accent));
        groups[(size_t) layout.group].push_back (std::move (section));
    }
}

void MainView::addEffectSections (const EffectSectionStyle& style, int page)
{
    const auto section = [page] (const SectionStyle& s) {
        return Section { s.title, juce::Colour (s.accent), {}, {}, page };
    };

    Section eq = section (style.equalizer);
    buildEqualizer (eq, style.eqGraphWeight, style.eqControlsWeight);
    groups[3].push_back (std::move (eq));

    Section dynamics = section (style.dynamics);
    buildDynamics (dynamics, style.dynamicsKnobWeight, juce::Colour (style.limiterColour));
    groups[3].push_back (std::move (dynamics));

    Section reverb = section (style.reverb);
    reverb.items.push_back (led (kRevOn));
    reverb.items.push_back (choice (kRevType, 92));
    for (ParamIndex index : { kRevPredelay, kRevSize, kRevDecay, kRevDiffusion, kRevHiDamp, kRevLowCut, kRevHighCut,
                              kRevColor, kRevAmount, kRevDry })
        reverb.items.push_back (knob (index, reverb.accent));
    groups[4].push_back (std::move (reverb));

    Section output = section (style.output);
    output.items.push_back (knob (kLevel, output.accent));
    output.items.push_back (knob (kPan, output.accent));
    output.items.push_back (knob (kMasterVol, juce::Colour (style.masterVolColour)));
    groups[4].push_back (std::move (output));
}

void MainView::buildModern()
{
    for (auto& group : groups)
        group.clear();

    static constexpr SectionStyle voice[9] = {
        { "TONE", 0xff35d0ba },      { "PITCH BEND", 0xff8f84ff },   { "CLICK", 0xffffd45c },
        { "NOISE", 0xff4fa8ff },     { "VOICE FILTER", 0xffffa04a }, { "AMP ENVELOPE", 0xff35d0ba },
        { "MULTI HIT", 0xffffa04a }, { "DIGITAL", 0xffffd45c },      { "MOD WHEEL", 0xff8f84ff },
    };
    addVoiceSections (voice, 1);

    static constexpr EffectSectionStyle effects {
        { "EQUALIZER", 0xffffa04a },
        { "COMPRESSOR  /  MAXIMIZER", 0xff35d0ba },
        { "REVERB", 0xff8f84ff },
        { "OUTPUT", 0xffc9ced6 },
        470,
        300,
        58,
        0xffff5f8f,
        0xffc9ced6,
    };
    addEffectSections (effects, 2);
}

void MainView::buildPanels()
{
    for (auto& group : groups)
        group.clear();

    static constexpr SectionStyle voice[9] = {
        { "TONE", 0xffe0242e },  { "BEND", 0xffff6a1a },    { "CLICK", 0xffffc21a },
        { "NOISE", 0xff35d6e6 }, { "FILTER", 0xffff2f8e },  { "AMP", 0xffe0242e },
        { "MULTI", 0xffff6a1a }, { "DIGITAL", 0xffffc21a }, { "MOD WHEEL", 0xff35d6e6 },
    };
    addVoiceSections (voice, 0);

    static constexpr EffectSectionStyle effects {
        { "EQUALIZER  -  8 BANDS", 0xffff6a1a },
        { "DYNAMICS  -  COMPRESSOR / MAXIMIZER", 0xffffc21a },
        { "REVERB", 0xffff2f8e },
        { "OUTPUT", 0xffe0242e },
        400,
        320,
        56,
        0xffffb43a,
        0xffffb43a,
    };
    addEffectSections (effects, 0);
}

void MainView::layoutGroup (std::vector<Section>& group, juce::Rectangle<int> area)
{
    if (group.empty())
        return;

    int sum = 0;
    for (const auto& section : group)
        sum += totalWeight (section) + 12;
    const auto n = static_cast<int> (group.size());
    const float scale = static_cast<float> (area.getWidth() - 8 * (n - 1)) / static_cast<float> (sum);

    int cx = area.getX();
    for (int i = 0; i < n; ++i)
    {
        auto& section = group[(size_t) i];
        if (i < n - 1)
        {
            // Halves round to even, so equal layouts come out the same on every machine.
            const int w = static_cast<int> (std::nearbyint (static_cast<float> (totalWeight (section) + 12) * scale));
            section.bounds = { cx, area.getY(), w, area.getHeight() };
            cx += w + 8;
        }
        else
        {
            section.bounds = { cx, area.getY(), area.getRight() - cx, area.getHeight() };
        }
        layoutSection (section);
    }
}

void MainView::layoutSection (Section& section)
{
    const auto b = section.bounds;
    const auto inner = isModern ? juce::Rectangle<int> (b.getX() + 8, b.getY() + 26, juce::jmax (0, b.getWidth() - 16),
                                                        juce::jmax (0, juce::jmax (0, b.getHeight() - 26) - 8))
                                : juce::Rectangle<int> (b.getX() + 6, b.getY() + 22, juce::jmax (0, b.getWidth() - 12),
                                                        juce::jmax (0, juce::jmax (0, b.getHeight() - 22) - 5));
    const int sum = totalWeight (section);
    const float scale = static_cast<float> (inner.getWidth()) / static_cast<float> (sum > 0 ? sum : 1);

    float itemX = static_cast<float> (inner.getX());
    for (const auto& item : section.items)
    {
        const float w = static_cast<float> (item.weight) * scale;
        item.component->setBounds (juce::roundToInt (itemX), inner.getY(), juce::roundToInt (w), inner.getHeight());
        itemX += w;
    }
}

void MainView::setPage (int page)
{
    currentPage = page;
    for (auto& group : groups)
        for (auto& section : group)
            for (auto& item : section.items)
                item.component->setVisible (section.page == 0 || section.page == page);

    synthTab.setToggleState (page == 1, juce::dontSendNotification);
    fxTab.setToggleState (page == 2, juce::dontSendNotification);
    backdrop.repaint(); // the page's panels and caption
}
} // namespace kavorex
