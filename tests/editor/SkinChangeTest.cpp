// A skin change rebuilds the view later, discarding the old one with its dialogs;
// the sound and the presets live in the processor and stay as they were.
#include "MainViewTestSupport.h"

TEST (SkinChange, RebuildsAsynchronouslyAndLeavesTheSoundAlone)
{
    for (Skin from : { Skin::Modern, Skin::Retro })
    {
        storeSettings (100, from);
        KavorexProcessor processor;
        KavorexEditor editor (processor);
        processor.presets().loadPreset (7);
        setPlain (processor, findParamIndex ("toneLevel"), 0.3f);
        const float level = plain (processor, findParamIndex ("toneLevel"));

        juce::Component::SafePointer<MainView> oldView (editor.view.get());
        editor.view->showSaveDialog (false);
        juce::Component::SafePointer<juce::AlertWindow> dialog (editor.view->openDialogs().at (0));

        const int other = from == Skin::Modern ? 2001 : 2000;
        editor.view->handleOptionsMenuResult (other);
        EXPECT_EQ (loadSkinIsRetro(), from == Skin::Modern);
        EXPECT_EQ (editor.view.get(), oldView.getComponent()); // not inside the menu callback

        deliverPostedMessages();
        EXPECT_EQ (oldView, nullptr);
        EXPECT_EQ (dialog, nullptr); // ended with result 0 and deleted
        ASSERT_NE (editor.view, nullptr);
        EXPECT_EQ (editor.view->isModern, from == Skin::Retro);
        EXPECT_EQ (&editor.getLookAndFeel(), editor.view->activeLook);
        EXPECT_EQ (editor.view->getParentComponent(), &editor);
        EXPECT_TRUE (editor.view->getTransform() == juce::AffineTransform::scale (1.0f));

        EXPECT_EQ (processor.presets().currentPreset(), 7);
        EXPECT_FLOAT_EQ (plain (processor, findParamIndex ("toneLevel")), level);
        EXPECT_EQ (processor.presets().filter(), "All");
    }
}

TEST (SkinChange, ChoosingTheShownSkinSavesButDoesNotRebuild)
{
    storeSettings (100, Skin::Modern);
    getSettingsFile().deleteFile();
    KavorexProcessor processor;
    KavorexEditor editor (processor);
    auto* before = editor.view.get();

    editor.view->handleOptionsMenuResult (2000);
    deliverPostedMessages();
    EXPECT_TRUE (getSettingsFile().existsAsFile());
    EXPECT_EQ (readSetting ("skin", ""), "modern");
    EXPECT_EQ (editor.view.get(), before);
}

TEST (SkinChange, ARequestArrivingAfterTheEditorClosedDoesNothing)
{
    storeSettings (100, Skin::Modern);
    KavorexProcessor processor;
    {
        KavorexEditor editor (processor);
        editor.view->handleOptionsMenuResult (2001);
    }
    deliverPostedMessages(); // the rebuild finds no editor
    saveSkin (0);
}

TEST (SkinChange, TheEditorOpensAndClosesFiftyTimes)
{
    KavorexProcessor processor;
    for (int i = 0; i < 50; ++i)
    {
        storeSettings (i % 3 == 0 ? 150 : 100, i % 2 == 0 ? Skin::Modern : Skin::Retro);
        KavorexEditor editor (processor);
        ASSERT_EQ (editor.view->isModern, i % 2 == 0);
        if (i % 5 == 0)
            editor.view->showSaveDialog (i % 10 == 0);
    }
    deliverPostedMessages();
    EXPECT_EQ (processor.presets().currentPreset(), 0);
}
