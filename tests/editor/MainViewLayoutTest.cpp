// The main view's layout in both skins: sections, fixed positions, keyboard and pages.
#include "MainViewTestSupport.h"
#include "RepaintCounter.h"

namespace kavorex
{
namespace
{
std::vector<juce::Component*> sectionControls (const MainView& view, std::function<bool (int group)> pick)
{
    std::vector<juce::Component*> controls;
    for (int g = 0; g < MainView::kGroupCount; ++g)
        if (pick (g))
            for (const auto& section : view.groups[(size_t) g])
                for (const auto& item : section.items)
                    controls.push_back (item.component);
    return controls;
}

std::vector<juce::Component*> alwaysShown (MainView& view)
{
    std::vector<juce::Component*> shown { &view.presetBar.bankBox,
                                          &view.presetBar.categoryBox,
                                          &view.presetBar.presetBox,
                                          &view.presetBar.prevButton,
                                          &view.presetBar.nextButton,
                                          &view.presetBar.saveButton,
                                          &view.presetBar.bankButton,
                                          &view.presetBar.optionsButton,
                                          &view.presetBar.aboutButton,
                                          &view.pitchWheelControl,
                                          &view.modWheelControl,
                                          &view.keyboard,
                                          &view.hexPad };
    if (view.isModern)
        for (juce::Component* viz : { static_cast<juce::Component*> (view.envelopeView.get()),
                                      static_cast<juce::Component*> (view.filterView.get()),
                                      static_cast<juce::Component*> (view.flowView.get()) })
            shown.push_back (viz);
    return shown;
}
} // namespace

TEST (MainViewLayout, ModernVoiceRowSharesItsWidthByWeight)
{
    ViewFixture f (Skin::Modern);
    const auto& group = f.view.groups[0];
    ASSERT_EQ (group.size(), 3u);
    const int xs[] = { 12, 646, 925 }, widths[] = { 626, 271, 303 };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (group[i].bounds.getX(), xs[i]) << group[i].title;
        EXPECT_EQ (group[i].bounds.getWidth(), widths[i]) << group[i].title;
        EXPECT_EQ (group[i].bounds.getY(), 318);
        EXPECT_EQ (group[i].bounds.getHeight(), 124);
    }
}

TEST (MainViewLayout, RetroRowsAreStackedSixApart)
{
    ViewFixture f (Skin::Retro);
    const int ys[] = { 84, 196, 308, 420, 574 }, heights[] = { 106, 106, 106, 148, 106 };
    for (int g = 0; g < MainView::kGroupCount; ++g)
    {
        const auto& group = f.view.groups[(size_t) g];
        ASSERT_FALSE (group.empty());
        EXPECT_EQ (group.front().bounds.getX(), 8) << "group " << g;
        EXPECT_EQ (group.back().bounds.getRight(), 1232) << "group " << g;
        for (const auto& section : group)
        {
            EXPECT_EQ (section.bounds.getY(), ys[g]) << section.title;
            EXPECT_EQ (section.bounds.getHeight(), heights[g]) << section.title;
            EXPECT_EQ (section.page, 0);
        }
    }
    EXPECT_EQ (f.view.groups[3][1].title, "DYNAMICS  -  COMPRESSOR / MAXIMIZER");
}

TEST (MainViewLayout, SectionItemsFollowTheirWeights)
{
    // TONE: a choice of 92 and eight knobs of 62 in the inner width 626 - 16.
    ViewFixture f (Skin::Modern);
    const auto& tone = f.view.groups[0][0];
    ASSERT_EQ (tone.items.size(), 9u);
    const float scale = 610.0f / 588.0f;
    EXPECT_EQ (tone.items[0].component->getBounds(), juce::Rectangle<int> (20, 344, juce::roundToInt (92 * scale), 90));
    EXPECT_EQ (tone.items[1].component->getX(), juce::roundToInt (20 + 92 * scale));
    EXPECT_EQ (tone.items[8].component->getRight(), 20 + 610);
}

struct FixedPlace
{
    const char* name;
    juce::Component* (*get) (MainView&);
    juce::Rectangle<int> retro, modern;
};

TEST (MainViewLayout, FixedComponentsSitWhereEachSkinPutsThem)
{
    const FixedPlace places[] = {
        { "bankBox",
          [] (MainView& v) -> juce::Component* { return &v.presetBar.bankBox; },
          { 404, 20, 120, 26 },
          { 262, 14, 120, 28 } },
        { "presetBox",
          [] (MainView& v) -> juce::Component* { return &v.presetBar.presetBox; },
          { 650, 20, 164, 26 },
          { 517, 14, 192, 28 } },
        { "aboutButton",
          [] (MainView& v) -> juce::Component* { return &v.presetBar.aboutButton; },
          { 1152, 20, 76, 26 },
          { 1156, 14, 70, 28 } },
        { "pitchWheel",
          [] (MainView& v) -> juce::Component* { return &v.pitchWheelControl; },
          { 8, 688, 38, 104 },
          { 12, 716, 34, 74 } },
        { "modWheel",
          [] (MainView& v) -> juce::Component* { return &v.modWheelControl; },
          { 46, 688, 38, 104 },
          { 50, 716, 34, 74 } },
        { "keyboard",
          [] (MainView& v) -> juce::Component* { return &v.keyboard; },
          { 92, 688, 1036, 104 },
          { 94, 716, 1044, 74 } },
        { "hexPad",
          [] (MainView& v) -> juce::Component* { return &v.hexPad; },
          { 1138, 688, 92, 104 },
          { 1148, 716, 80, 74 } },
        { "aboutOverlay",
          [] (MainView& v) -> juce::Component* { return &v.aboutOverlay; },
          { 0, 0, 1240, 800 },
          { 0, 0, 1240, 800 } },
    };
    ViewFixture retro (Skin::Retro), modern (Skin::Modern);
    // Where each stands in the view, whichever of its children holds it.
    auto inView = [] (MainView& view, juce::Component& c) { return view.getLocalArea (&c, c.getLocalBounds()); };
    for (const auto& place : places)
    {
        EXPECT_EQ (inView (retro.view, *place.get (retro.view)), place.retro) << place.name;
        EXPECT_EQ (inView (modern.view, *place.get (modern.view)), place.modern) << place.name;
    }
    EXPECT_EQ (modern.view.envelopeView->getBounds(), juce::Rectangle<int> (12, 58, 560, 214));
    EXPECT_EQ (modern.view.flowView->getBounds(), juce::Rectangle<int> (888, 58, 340, 214));
    EXPECT_EQ (modern.view.fxTab.getBounds(), juce::Rectangle<int> (112, 282, 96, 28));
    EXPECT_EQ (retro.view.envelopeView, nullptr);
    EXPECT_FALSE (retro.view.synthTab.isVisible());
}

TEST (MainViewLayout, KeyboardShowsFortyThreeWhiteKeys)
{
    ViewFixture retro (Skin::Retro), modern (Skin::Modern);
    EXPECT_FLOAT_EQ (retro.view.keyboard.getKeyWidth(), 1036.0f / 43.0f);
    EXPECT_FLOAT_EQ (modern.view.keyboard.getKeyWidth(), 1044.0f / 43.0f);
    EXPECT_EQ (modern.view.keyboard.getRangeStart(), 24);
    EXPECT_EQ (modern.view.keyboard.getRangeEnd(), 96);
}

TEST (MainViewPages, EachModernPageShowsOnlyItsOwnControls)
{
    ViewFixture f (Skin::Modern);
    auto& view = f.view;
    const auto synth = sectionControls (view, [] (int g) { return g <= 2; });
    const auto fx = sectionControls (view, [] (int g) { return g >= 3; });

    for (int page : { 1, 2, 1 })
    {
        view.setPage (page);
        for (auto* c : synth)
            EXPECT_EQ (c->isVisible(), page == 1) << "page " << page;
        for (auto* c : fx)
            EXPECT_EQ (c->isVisible(), page == 2) << "page " << page;
        for (auto* c : alwaysShown (view))
            EXPECT_TRUE (c->isVisible()) << c->getName() << " page " << page;
        EXPECT_EQ (view.synthTab.getToggleState(), page == 1);
        EXPECT_EQ (view.fxTab.getToggleState(), page == 2);
    }

    view.fxTab.triggerClick();
    deliverPostedMessages();
    EXPECT_EQ (view.currentPage, 2);
}

TEST (MainViewPages, RetroShowsEverythingOnOnePage)
{
    ViewFixture f (Skin::Retro);
    for (auto* c : sectionControls (f.view, [] (int) { return true; }))
        EXPECT_TRUE (c->isVisible());
    for (auto* c : alwaysShown (f.view))
        EXPECT_TRUE (c->isVisible());
    EXPECT_FALSE (f.view.aboutOverlay.isVisible());
}

TEST (MainViewTimer, APitchBendMessageMovesTheWheelWithinOneTick)
{
    ViewFixture f (Skin::Modern);
    auto& p = f.processor;
    p.setRateAndBufferSizeDetails (48000.0, 256);
    p.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 16383), 10);
    p.processBlock (buffer, midi);
    ASSERT_GT (p.engineSettings().pitchWheel.load(), 0.99f);

    f.view.timerCallback();
    EXPECT_FLOAT_EQ (f.view.pitchWheelControl.value, p.engineSettings().pitchWheel.load());

    // While the user holds the wheel the host's value waits.
    f.view.pitchWheelControl.dragging = true;
    f.view.pitchWheelControl.value = 0.2f;
    f.view.timerCallback();
    EXPECT_FLOAT_EQ (f.view.pitchWheelControl.value, 0.2f);

    f.view.pitchWheelControl.dragging = false;
    p.setModWheel (0.4f);
    f.view.timerCallback();
    EXPECT_FLOAT_EQ (f.view.pitchWheelControl.value, p.engineSettings().pitchWheel.load());
    EXPECT_FLOAT_EQ (f.view.modWheelControl.value, 0.4f);
}

TEST (MainViewTimer, MovingAWheelWritesTheProcessor)
{
    ViewFixture f (Skin::Retro);
    f.view.pitchWheelControl.onChange (-0.5f);
    f.view.modWheelControl.onChange (0.75f);
    EXPECT_FLOAT_EQ (f.processor.engineSettings().pitchWheel.load(), -0.5f);
    EXPECT_FLOAT_EQ (f.processor.engineSettings().modWheel.load(), 0.75f);
}

TEST (MainViewTimer, AnIdleOpenViewRepaintsNothing)
{
    for (Skin skin : { Skin::Modern, Skin::Retro })
    {
        ViewFixture f (skin);
        auto& counter = RepaintCounter::attachTo (f.view);
        f.view.timerCallback(); // the live views settle on their first picture
        deliverPostedMessages();
        counter.takeCount();
        for (int tick = 0; tick < 5; ++tick)
            f.view.timerCallback();
        deliverPostedMessages();
        EXPECT_EQ (counter.takeCount(), 0) << (skin == Skin::Modern ? "Modern" : "Retro");

        // A wheel moved by the host is one repaint.
        f.processor.setModWheel (0.5f);
        f.view.timerCallback();
        EXPECT_GT (counter.takeCount(), 0);
    }
}
} // namespace kavorex
