// A skin change rebuilds the view later, discarding the old one with its dialogs;
// the sound and the presets live in the processor and stay as they were.
#include "MainViewTestSupport.h"

namespace kavorex
{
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
        editor.view->presetDialogs.showSaveDialog (false);
        juce::Component::SafePointer<juce::AlertWindow> dialog (editor.view->dialogs.openDialogs().at (0));

        const auto other = from == Skin::Modern ? "Retro (80s)" : "Modern";
        editor.view->optionsMenu.handle (menuItem (editor.view->optionsMenu.build(), other));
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

    editor.view->optionsMenu.handle (menuItem (editor.view->optionsMenu.build(), "Modern"));
    deliverPostedMessages();
    EXPECT_TRUE (getSettingsFile().existsAsFile());
    EXPECT_EQ (readSetting ("skin", ""), "modern");
    EXPECT_EQ (editor.view.get(), before);
}

// The rebuild is posted from the menu and may arrive after the window has
// closed, even after the host has opened the next one: it rebuilds neither,
// and the choice itself is kept for the next window.
TEST (SkinChange, ARequestArrivingAfterTheEditorClosedChangesNothing)
{
    storeSettings (100, Skin::Modern);
    KavorexProcessor processor;
    {
        KavorexEditor editor (processor);
        editor.view->optionsMenu.handle (menuItem (editor.view->optionsMenu.build(), "Retro (80s)"));
    }
    const auto settings = getSettingsFile().loadFileAsString();
    const int desktopComponents = juce::Desktop::getInstance().getNumComponents();

    KavorexEditor next (processor);
    juce::Component::SafePointer<MainView> nextView (next.view.get());
    ASSERT_FALSE (next.view->isModern);
    deliverPostedMessages(); // the closed editor's rebuild
    EXPECT_EQ (next.view.get(), nextView.getComponent()) << "the next window is not rebuilt";
    EXPECT_EQ (next.view->getParentComponent(), &next);
    EXPECT_FALSE (next.view->isModern);
    EXPECT_EQ (getSettingsFile().loadFileAsString(), settings);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    EXPECT_TRUE (loadSkinIsRetro());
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
            editor.view->presetDialogs.showSaveDialog (i % 10 == 0);
    }
    deliverPostedMessages();
    EXPECT_EQ (processor.presets().currentPreset(), 0);
}
} // namespace kavorex
