// Typing into the name dialogs, as a user does: the dialog opened from its menu
// (or button) in a real window, the keys through the window's peer.
#include "MainViewTestSupport.h"

#include "presets/FactoryKits.h"

namespace kavorex
{
namespace
{
struct TypingCase
{
    const char* what;
    bool kit;
    // Opens the dialog as a user does: a click, and the menu item if any.
    std::function<void (OnDesktop&)> open;
    const char* menuItem;
    // The name the typing must have reached.
    std::function<juce::String (KavorexProcessor&)> result;
};

juce::String lastPresetName (KavorexProcessor& p)
{
    return p.presets().currentBankRef().presets.back().name;
}
} // namespace

TEST (DialogTyping, EveryNameDialogTakesTheTypingAndReturnSavesIt)
{
    SKIP_WITHOUT_DISPLAY();
    const TypingCase cases[] = {
        { "BANK > New Bank", false, [] (OnDesktop& d) { d.click (d.view.presetBar.bankButton); }, "New Bank...",
          [] (KavorexProcessor& p) { return p.presets().currentBankRef().name; } },
        { "BANK > Save As", false, [] (OnDesktop& d) { d.click (d.view.presetBar.bankButton); }, "Save As...",
          lastPresetName },
        { "SAVE", false, [] (OnDesktop& d) { d.click (d.view.presetBar.saveButton); }, nullptr, lastPresetName },
        { "KIT > Save Kit As", true, [] (OnDesktop& d) { d.click (d.view.presetBar.kitButton); }, "Save Kit As...",
          [] (KavorexProcessor&) {
              const auto files = KitMenu::userKitFiles();
              return files.size() == 1 ? files[0].getFileNameWithoutExtension() : juce::String ("(no one file)");
          } },
        { "KIT > Rename Kit", true, [] (OnDesktop& d) { d.click (d.view.presetBar.kitButton); }, "Rename Kit...",
          [] (KavorexProcessor& p) { return p.kit().kitName(); } },
        { "pad menu > Rename", true, [] (OnDesktop& d) { d.click (d.view.padStrip.cell (2), true); }, "Rename...",
          [] (KavorexProcessor& p) { return p.kit().padName (2); } },
    };

    for (const auto& c : cases)
    {
        KavorexProcessor::kitsFolder().deleteRecursively();
        UserBankView f ({ preset ("K1", "Kick") });
        if (c.kit)
        {
            f.processor.loadFactoryKit (0);
            f.view.syncKit();
        }
        OnDesktop desktop (f.view);
        c.open (desktop);
        if (c.menuItem != nullptr && ! desktop.chooseFromMenu (c.menuItem))
        {
            ADD_FAILURE() << c.what << ": no such item in the menu";
            continue;
        }
        if (f.view.dialogs.openDialogs().size() != 1u)
        {
            ADD_FAILURE() << c.what << ": no dialog";
            continue;
        }

        // The offered name is selected whole: typing replaces it.
        desktop.type ("Night Drive");
        desktop.press (juce::KeyPress (juce::KeyPress::returnKey));
        EXPECT_TRUE (f.view.dialogs.openDialogs().empty()) << c.what;
        EXPECT_EQ (c.result (f.processor), "Night Drive") << c.what;

        if (c.menuItem != nullptr && juce::String (c.menuItem) == "New Bank...")
            f.processor.presets().deleteBank (true);
    }
    KavorexProcessor::kitsFolder().deleteRecursively();
}

TEST (DialogTyping, ANameFieldHoldsNoMoreThanANameMayHaveAndSaysSo)
{
    SKIP_WITHOUT_DISPLAY();
    KavorexProcessor::kitsFolder().deleteRecursively();
    ViewFixture f (Skin::Retro);
    f.processor.setKitMode (true);
    f.view.syncKit();
    OnDesktop desktop (f.view);
    const juce::String longName ("A VERY LONG NAME FOR A CLAP THAT GOES ON AND ON");
    // The pad's name, the kit's name when saved and when renamed.
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        { "RENAME PAD", [&] { f.view.padMenu.showRenameDialog (4); } },
        { "SAVE KIT", [&] { f.view.kitMenu.showSaveDialog(); } },
        { "RENAME KIT", [&] { f.view.kitMenu.showRenameDialog(); } },
    };
    for (const auto& [title, open] : dialogs)
    {
        open();
        deliverPostedMessages(); // the field settles on its text before any key arrives
        auto& dialog = onlyDialog (f.view);
        EXPECT_EQ (dialog.getName(), title);
        EXPECT_TRUE (dialog.getDescription().contains ("up to 32 characters")) << dialog.getDescription();
        desktop.type (longName);
        EXPECT_EQ (dialog.getTextEditorContents ("name"), longName.substring (0, 32)) << title;
        desktop.press (juce::KeyPress (juce::KeyPress::returnKey));
    }
    EXPECT_EQ (f.processor.kit().padName (4), longName.substring (0, 32));
    EXPECT_EQ (f.processor.kit().kitName(), longName.substring (0, 32));
    KavorexProcessor::kitsFolder().deleteRecursively();
}

TEST (DialogTyping, EscapeClosesTheAboutCardAlsoFromItsText)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    OnDesktop desktop (f.view);
    auto& overlay = f.view.aboutOverlay;
    for (bool intoText : { false, true })
    {
        desktop.click (f.view.presetBar.aboutButton);
        ASSERT_TRUE (overlay.isVisible());
        if (intoText)
        {
            desktop.click (overlay.donationText);
            ASSERT_TRUE (overlay.donationText.hasKeyboardFocus (true));
            ASSERT_TRUE (overlay.isVisible());
        }
        desktop.press (juce::KeyPress (juce::KeyPress::escapeKey));
        EXPECT_FALSE (overlay.isVisible()) << (intoText ? "from the text" : "after ABOUT");
    }
}

TEST (DialogTyping, AClickIntoThePresetBoxThenTypingSearches)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Retro);
    OnDesktop desktop (f.view);
    desktop.click (f.view.presetBar.presetBox);
    ASSERT_TRUE (f.view.presetBar.presetBox.isPopupActive()) << "a click opens the list";
    desktop.type ("snare");
    auto& search = f.view.presetSearch;
    EXPECT_FALSE (f.view.presetBar.presetBox.isPopupActive());
    ASSERT_TRUE (search.isVisible());
    EXPECT_EQ (search.field.getText(), "snare");
    EXPECT_EQ (search.matches(), f.processor.presets().findPresets ("snare"));
    desktop.press (juce::KeyPress (juce::KeyPress::downKey));
    desktop.press (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (search.isVisible());
    EXPECT_EQ (f.processor.presets().currentPreset(), search.matches().at (1));
}
} // namespace kavorex
