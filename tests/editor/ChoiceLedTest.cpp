// Drop-down choices and on/off switches, bound to the processor's parameters.

#include "EditorTestSupport.h"

#include "controls/Choice.h"
#include "controls/Led.h"

namespace kavorex
{
TEST (Choice, ListsTheRowsChoicesAndFollowsTheParameterBothWays)
{
    KavorexProcessor processor;
    SkinnedView host (Skin::Modern);
    Choice choice (processor.parameters(), kToneWave);
    host.place (choice, { 0, 0, 92, 80 });

    ASSERT_EQ (6, choice.combo.getNumItems());
    EXPECT_EQ (juce::String ("Sine"), choice.combo.getItemText (0));
    EXPECT_EQ (juce::String ("SDS Tri"), choice.combo.getItemText (2));
    EXPECT_EQ (1, choice.combo.getItemId (0));
    EXPECT_EQ (juce::String ("Wave"), choice.name);

    setPlain (processor, kToneWave, 4.0f); // host automation
    EXPECT_EQ (5, choice.combo.getSelectedId());
    EXPECT_EQ (juce::String ("Pulse"), choice.combo.getText());

    // What the drop-down does when an item is picked.
    HostRecorder recorder (processor);
    choice.combo.setSelectedId (2);
    deliverPostedMessages();
    EXPECT_FLOAT_EQ (1.0f, plain (processor, kToneWave));
    EXPECT_EQ ("begin 0|change 0|end 0", recorder.summary());
}

TEST (Choice, BoxIs24HighAndSitsAboveTheMiddleUnderTheCaption)
{
    struct Case
    {
        int w, h;
        juce::Rectangle<int> box;
    };
    const Case cases[] = {
        { 92, 80, { 3, 29, 86, 24 } },
        { 80, 100, { 3, 39, 74, 24 } },
        { 92, 21, { 3, 0, 86, 24 } }, // (7 - 24) / 2 truncates toward zero
        { 4, 10, { 3, -8, 0, 24 } },
    };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        Choice choice (processor.parameters(), kNoiseFilter);
        choice.setSize (c.w, c.h);
        EXPECT_EQ (c.box, choice.combo.getBounds()) << c.w << " x " << c.h;
    }
}

TEST (Led, ClickingTogglesTheParameterAsOneHostGesture)
{
    KavorexProcessor processor;
    setPlain (processor, kCompOn, 0.0f);
    SkinnedView host (Skin::Retro);
    Led led (processor.parameters(), kCompOn);
    host.place (led, { 0, 0, 56, 80 });
    juce::Component& button = led.button; // pointer events go through the public Component interface
    const juce::Point<float> centre (28.0f, 10.0f);

    HostRecorder recorder (processor);
    button.mouseDown (mouseAt (button, centre, kLeftButton, centre));
    button.mouseUp (mouseAt (button, centre, {}, centre));
    EXPECT_FLOAT_EQ (1.0f, plain (processor, kCompOn));
    EXPECT_EQ ("begin 74|change 74|end 74", recorder.summary());

    button.mouseDown (mouseAt (button, centre, kLeftButton, centre));
    button.mouseUp (mouseAt (button, centre, {}, centre));
    EXPECT_FLOAT_EQ (0.0f, plain (processor, kCompOn));
}

TEST (Led, SwitchIs40HighAndVerticallyCentred)
{
    struct Case
    {
        int h, y;
    };
    const Case cases[] = { { 80, 20 }, { 41, 0 }, { 30, -5 }, { 25, -7 } };
    KavorexProcessor processor;
    for (const auto& c : cases)
    {
        Led led (processor.parameters(), kRevOn);
        led.setSize (56, c.h);
        EXPECT_EQ (juce::Rectangle<int> (0, c.y, 56, 40), led.button.getBounds()) << "height " << c.h;
    }
}
} // namespace kavorex
