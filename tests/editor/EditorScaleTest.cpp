// The window: its scale, the delayed save of a dragged size, limits and aspect ratio.
#include "MainViewTestSupport.h"

namespace kavorex
{
TEST (EditorScale, OpensAtTheStoredScaleAndDrawsScaled)
{
    storeSettings (150, Skin::Modern);
    KavorexProcessor processor;
    KavorexEditor editor (processor);

    EXPECT_EQ (editor.getWidth(), 1860);
    EXPECT_EQ (editor.getHeight(), 1200);
    EXPECT_EQ (editor.view->getBounds(), juce::Rectangle<int> (0, 0, 1240, 800));
    EXPECT_TRUE (editor.view->getTransform() == juce::AffineTransform::scale (1.5f));
    EXPECT_FALSE (editor.applyingScale);

    // The header line at design y 50 lands at y 75, the header bar above it.
    const auto image = render (editor);
    EXPECT_EQ (pixel (image, 1500, 75), kModernPalette.line);
    EXPECT_EQ (pixel (image, 1500, 40), 0xff15171bu);
    EXPECT_EQ (pixel (image, 1500, 80), kModernPalette.background);
}

TEST (EditorScale, ADraggedSizeIsStoredAndSavedAfterTheResizingStops)
{
    storeSettings (150, Skin::Modern);
    KavorexProcessor processor;
    KavorexEditor editor (processor);

    editor.setSize (1000, 645);
    EXPECT_EQ (processor.windowScale(), 81); // round(80.6)
    EXPECT_TRUE (editor.view->getTransform() == juce::AffineTransform::scale (1000.0f / 1240.0f));
    EXPECT_TRUE (editor.isTimerRunning());
    EXPECT_EQ (editor.getTimerInterval(), 600);
    EXPECT_EQ (loadWindowScale(), 150); // not yet written

    editor.timerCallback(); // 600 ms after the last resize
    EXPECT_FALSE (editor.isTimerRunning());
    EXPECT_EQ (loadWindowScale(), 81);
}

TEST (EditorScale, ClosingBeforeTheDelayedSaveSavesAtOnce)
{
    storeSettings (100, Skin::Retro);
    KavorexProcessor processor;
    {
        KavorexEditor editor (processor);
        editor.setSize (1488, 960);
        EXPECT_EQ (loadWindowScale(), 100);
    }
    EXPECT_EQ (loadWindowScale(), 120);
}

TEST (EditorScale, LimitsAndAspectRatio)
{
    storeSettings (100, Skin::Modern);
    KavorexProcessor processor;
    KavorexEditor editor (processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 620);
    EXPECT_EQ (constrainer->getMinimumHeight(), 400);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2480);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1600);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.55);
    EXPECT_TRUE (editor.isResizable());

    // A host that forces a size outside the limits still gets a scale in 50..200 %.
    struct Forced
    {
        int width, percent;
        float scale;
    };
    for (const auto& c : { Forced { 400, 50, 0.5f }, Forced { 3000, 200, 2.0f } })
    {
        editor.setSize (c.width, c.width * 800 / 1240);
        EXPECT_EQ (processor.windowScale(), c.percent);
        EXPECT_TRUE (editor.view->getTransform() == juce::AffineTransform::scale (c.scale));
    }
    editor.stopTimer();
}

TEST (EditorScale, AWindowSizeFromTheOptionsMenuResizesAndSavesLater)
{
    storeSettings (100, Skin::Modern);
    KavorexProcessor processor;
    KavorexEditor editor (processor);
    editor.setSize (1000, 645);
    editor.timerCallback();
    ASSERT_EQ (processor.windowScale(), 81);

    // 81 is no menu size: nothing is ticked.
    int sizes = 0;
    for (const auto& item : describeMenu (editor.view->optionsMenu.build()))
        if (item.back() == '%')
        {
            ++sizes;
            EXPECT_EQ (item.find ("ticked"), std::string::npos) << item;
        }
    EXPECT_EQ (sizes, 6);

    editor.view->optionsMenu.handle (menuItem (editor.view->optionsMenu.build(), "100%"));
    EXPECT_EQ (editor.getWidth(), 1240);
    EXPECT_EQ (editor.getHeight(), 800);
    EXPECT_EQ (processor.windowScale(), 100);
    EXPECT_TRUE (editor.view->getTransform() == juce::AffineTransform::scale (1.0f));
    EXPECT_TRUE (editor.isTimerRunning());
    editor.timerCallback();
    EXPECT_EQ (loadWindowScale(), 100);
}

TEST (EditorScale, TheProcessorMakesTheRealEditor)
{
    storeSettings (100, Skin::Retro);
    KavorexProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto* kavorexEditor = dynamic_cast<KavorexEditor*> (editor.get());
    ASSERT_NE (kavorexEditor, nullptr);
    EXPECT_FALSE (kavorexEditor->view->isModern);
    EXPECT_EQ (&kavorexEditor->getLookAndFeel(), kavorexEditor->view->activeLook);
}
} // namespace kavorex
