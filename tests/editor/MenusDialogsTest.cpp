// The bank and options menus, the dialogs and the message boxes of the preset bar.
#include "MainViewTestSupport.h"

namespace kavorex
{
namespace
{
// The texts of the items that cannot be chosen, in menu order.
std::string disabledItems (const juce::PopupMenu& menu)
{
    std::string out;
    for (const auto& item : describeMenu (menu))
        if (item.rfind ("off:", 0) == 0)
            out += (out.empty() ? "" : ", ") + item.substr (4);
    return out;
}
} // namespace

TEST (BankMenu, ItemsAndTheirOrder)
{
    ViewFixture f (Skin::Modern);
    const std::vector<std::string> expected {
        "[PRESET]",
        "off:Save (overwrite)",
        "on:Save As...",
        "off:Rename / Category...",
        "off:Delete Preset",
        "on:Init Preset",
        "on:Randomize Kick",
        "on:Randomize Category",
        "on:Vary",
        "on:Add to Favourites",
        "[BANK]",
        "on:New Bank...",
        "on:Import Bank...",
        "on:Export Bank...",
        "off:Delete Bank",
        "---",
        "on:Open Bank Folder",
        "on:Rescan Banks",
    };
    EXPECT_EQ (describeMenu (f.view.bankMenu.build()), expected);
}

TEST (BankMenu, EnablingFollowsTheBankAndThePreset)
{
    ViewFixture factory (Skin::Retro);
    EXPECT_EQ (disabledItems (factory.view.bankMenu.build()),
               "Save (overwrite), Rename / Category..., Delete Preset, Delete Bank");

    UserBankView user ({ preset ("K1", "Kick") });
    EXPECT_EQ (disabledItems (user.view.bankMenu.build()), "");

    user.view.bankMenu.handle (menuItem (user.view.bankMenu.build(), "Init Preset"));
    deliverPostedMessages();
    EXPECT_EQ (disabledItems (user.view.bankMenu.build()),
               "Save (overwrite), Rename / Category..., Delete Preset, Add to Favourites");
    EXPECT_EQ (user.view.presetBar.presetBox.getText(), "INIT");
    EXPECT_EQ (user.view.presetBar.presetBox.getSelectedId(), 0);
}

TEST (OptionsMenu, ItemsTextsAndTicks)
{
    ViewFixture f (Skin::Retro);
    f.processor.setEngineMode (1);
    f.processor.setPolyphony (1);
    f.processor.setBendRange (12);
    f.processor.setWindowScale (115);
    const std::vector<std::string> expected {
        "[EDIT]",
        "off:Undo",
        "off:Redo",
        "[DSP ENGINE]",
        "on:Integer Clean (24-bit)",
        "on:ticked:Integer Vintage (12-bit)",
        "on:Integer Lo-Fi (8-bit)",
        "[VOICES]",
        "on:ticked:1 voice (mono)",
        "on:2 voices",
        "on:4 voices",
        "on:6 voices",
        "on:8 voices",
        "on:12 voices",
        "on:16 voices",
        "[PITCH BEND RANGE]",
        "on:+/- 1 semitones",
        "on:+/- 2 semitones",
        "on:+/- 3 semitones",
        "on:+/- 5 semitones",
        "on:+/- 7 semitones",
        "on:ticked:+/- 12 semitones",
        "on:+/- 24 semitones",
        "[WINDOW SIZE]",
        "on:70%",
        "on:80%",
        "on:90%",
        "on:100%",
        "on:ticked:115%",
        "on:130%",
        "[SKIN]",
        "on:Modern",
        "on:ticked:Retro (80s)",
    };
    EXPECT_EQ (describeMenu (f.view.optionsMenu.build()), expected);
}

TEST (OptionsMenu, ResultsSetTheEngineSettings)
{
    struct Case
    {
        const char* item;
        int (*setting) (const KavorexProcessor&);
        int expected;
    };
    const auto engineMode = [] (const KavorexProcessor& p) { return p.engineSettings().engineMode.load(); };
    const auto polyphony = [] (const KavorexProcessor& p) { return p.engineSettings().polyphony.load(); };
    const auto bendRange = [] (const KavorexProcessor& p) { return p.engineSettings().bendRange.load(); };
    const auto windowScale = [] (const KavorexProcessor& p) { return p.windowScale(); };
    const Case cases[] = {
        { "Integer Lo-Fi (8-bit)", engineMode, 2 },
        { "Integer Clean (24-bit)", engineMode, 0 },
        { "16 voices", polyphony, 16 },
        { "1 voice (mono)", polyphony, 1 },
        { "+/- 24 semitones", bendRange, 24 },
        { "+/- 5 semitones", bendRange, 5 },
        { "130%", windowScale, 130 },
    };
    ViewFixture f (Skin::Modern);
    int scaleCalls = 0;
    f.view.onScaleChanged = [&scaleCalls] { ++scaleCalls; };
    for (const auto& c : cases)
    {
        f.view.optionsMenu.handle (menuItem (f.view.optionsMenu.build(), c.item));
        EXPECT_EQ (c.setting (f.processor), c.expected) << c.item;
    }
    EXPECT_EQ (scaleCalls, 1);
}

TEST (Dialogs, SaveIntoTheFactoryBankSaysItIsReadOnly)
{
    ViewFixture f (Skin::Modern);
    f.view.presetBar.saveButton.triggerClick();
    deliverPostedMessages();
    auto& dialog = onlyDialog (f.view);
    EXPECT_EQ (dialog.getName(), "SAVE PRESET");
    EXPECT_EQ (dialog.getDescription(),
               "SAVE PRESET. The Factory bank is read-only - the preset will be stored in a user bank.");
    EXPECT_EQ (buttonTexts (dialog), (std::vector<std::string> { "SAVE", "CANCEL" }));
    EXPECT_EQ (dialog.getTextEditorContents ("name"), f.processor.presets().getCurrentPresetName());
    EXPECT_EQ (dialog.getComboBoxComponent ("category")->getText(), f.processor.presets().getCurrentPresetCategory());
    EXPECT_EQ (&dialog.getLookAndFeel(), f.view.activeLook);
    EXPECT_EQ (dialog.getBounds().getCentre(), f.view.getLocalBounds().getCentre());
    EXPECT_TRUE (dialog.isCurrentlyModal());
    answer (dialog, 0);
    EXPECT_TRUE (f.view.dialogs.openDialogs().empty());
}

TEST (Dialogs, SaveAddsToTheUserBankAndRenameChangesThePreset)
{
    UserBankView f ({ preset ("K1", "Kick") });
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Save As..."));
    auto& save = onlyDialog (f.view);
    EXPECT_EQ (save.getDescription(), "SAVE PRESET. Preset will be added to bank \"Mine\".");
    save.getTextEditor ("name")->setText ("  Boom  ");
    save.getComboBoxComponent ("category")->setText ("Tom");
    answer (save, 1);
    const auto& bank = f.processor.presets().banks().back();
    ASSERT_EQ (bank.presets.size(), 2u);
    EXPECT_EQ (bank.presets[1].name, "Boom");
    EXPECT_EQ (bank.presets[1].category, "Tom");
    EXPECT_TRUE (bank.file.existsAsFile());

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Rename / Category..."));
    auto& rename = onlyDialog (f.view);
    EXPECT_EQ (rename.getDescription(), "RENAME PRESET. New name and category:");
    EXPECT_EQ (buttonTexts (rename), (std::vector<std::string> { "RENAME", "CANCEL" }));
    EXPECT_EQ (rename.getComboBoxComponent ("category")->getText(), "Tom");
    rename.getTextEditor ("name")->setText ("   "); // an empty name is ignored
    answer (rename, 1);
    EXPECT_EQ (bank.presets[1].name, "Boom");
}

TEST (Dialogs, NewBankAsksForAName)
{
    UserBankView f ({ preset ("K1", "Kick") });
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "New Bank..."));
    auto& dialog = onlyDialog (f.view);
    EXPECT_EQ (dialog.getDescription(), "NEW BANK. Name of the new bank:");
    EXPECT_EQ (buttonTexts (dialog), (std::vector<std::string> { "CREATE", "CANCEL" }));
    EXPECT_EQ (dialog.getTextEditorContents ("name"), "User Bank");
    const auto banks = f.processor.presets().banks().size();
    answer (dialog, 0);
    EXPECT_EQ (f.processor.presets().banks().size(), banks);
}

TEST (Dialogs, AFailedSaveSaysTheFileCouldNotBeWritten)
{
    SKIP_WITHOUT_DISPLAY();
    UserBankView f ({ preset ("K1", "Kick") }, Skin::Retro, false);
    f.view.presetDialogs.finishSaveDialog (false, "Boom", "Kick");
    deliverPostedMessages();
    const auto alerts = desktopAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0]->getDescription(), "Kavorex. Could not write the bank file.");
    closeDesktopAlerts();
}

TEST (Dialogs, ImportingAFileThatIsNoBankIsRefused)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    TempFolder folder;
    const auto notABank = folder.dir.getChildFile ("notes.kvbank");
    notABank.replaceWithText ("<Other/>");
    const auto banks = f.processor.presets().banks().size();
    f.view.presetDialogs.importChosenFile (notABank);
    deliverPostedMessages();
    const auto alerts = desktopAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0]->getDescription(), "Kavorex. This is not a Kavorex bank.");
    EXPECT_EQ (f.processor.presets().banks().size(), banks);
    closeDesktopAlerts();
}

TEST (Dialogs, ImportingABankFileThatCannotBeReadGivesTheBankAnswerAndChangesNothing)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    TempFolder folder;
    std::string utf16 = "\xff\xfe";
    for (const char c : std::string ("<KavorexBank name=\"B\"/>"))
        utf16 += std::string { c, '\0' };
    const struct
    {
        std::string bytes;
        const char* message;
    } rows[] = {
        { utf16, "Kavorex. This is not a Kavorex bank." },
        { "<KavorexBank name=\"" + std::string (4 * 1024 * 1024, 'x') + "\"/>",
          "Kavorex. This is not a Kavorex bank." },
    };
    const auto banks = f.processor.presets().banks().size();
    for (const auto& row : rows)
    {
        const auto file = folder.dir.getChildFile ("damaged.kvbank");
        ASSERT_TRUE (file.replaceWithData (row.bytes.data(), row.bytes.size()));
        f.view.presetDialogs.importChosenFile (file);
        deliverPostedMessages();
        const auto alerts = desktopAlerts();
        ASSERT_EQ (alerts.size(), 1u);
        EXPECT_EQ (alerts[0]->getDescription(), row.message);
        EXPECT_EQ (f.processor.presets().banks().size(), banks);
        closeDesktopAlerts();
    }
}

TEST (Dialogs, ExportWritesABankFileAndAFailedOneIsReported)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    TempFolder folder;
    f.view.presetDialogs.exportChosenFile (folder.dir.getChildFile ("My Kit.txt"));
    deliverPostedMessages();
    EXPECT_TRUE (desktopAlerts().empty());
    EXPECT_TRUE (folder.dir.getChildFile ("My Kit.kvbank").existsAsFile());

    f.view.presetDialogs.exportChosenFile (folder.dir.getChildFile ("no such folder").getChildFile ("My Kit.kvbank"));
    deliverPostedMessages();
    const auto alerts = desktopAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0]->getDescription(), "Kavorex. Could not write the bank file.");
    closeDesktopAlerts();
}

namespace
{
// Without a desktop's own file dialog the library shows its own, which a test
// can fill in and confirm like a user. False when no such dialog is showing.
bool pickInLibraryFileDialog (const juce::String& title, const juce::File& folder, const juce::String& fileName,
                              const juce::String& verb)
{
    juce::FileChooserDialogBox* dialog = nullptr;
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (juce::Desktop::getInstance().getComponent (i)))
            dialog = box;
    if (dialog == nullptr)
        return false;
    EXPECT_EQ (dialog->getName(), title);
    auto* browser = findChild<juce::FileBrowserComponent> (*dialog);
    auto* confirm =
        findChild<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == verb; });
    if (browser == nullptr || confirm == nullptr)
        return ADD_FAILURE() << "no file browser or no \"" << verb << "\" button", true;
    browser->setRoot (folder);
    browser->setFileName (fileName);
    confirm->triggerClick();
    deliverPostedMessages();
    return true;
}
} // namespace

TEST (Dialogs, TheChoosersExportAndImportThePickedFile)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    TempFolder folder;
    const auto banks = f.processor.presets().banks().size();

    f.view.presetDialogs.showExportChooser();
    deliverPostedMessages();
    if (! pickInLibraryFileDialog ("Export Kavorex bank", folder.dir, "Shared Kit", "Save"))
        GTEST_SKIP() << "the desktop's own file dialog is in use";
    EXPECT_TRUE (folder.dir.getChildFile ("Shared Kit.kvbank").existsAsFile());

    f.view.presetDialogs.showImportChooser();
    deliverPostedMessages();
    ASSERT_TRUE (pickInLibraryFileDialog ("Import Kavorex bank", folder.dir, "Shared Kit.kvbank", "Open"));
    EXPECT_EQ (f.processor.presets().banks().size(), banks + 1);
    EXPECT_TRUE (desktopAlerts().empty());
}

TEST (Dialogs, AnOpenDialogEndsWithTheViewAndItsAnswerIsIgnored)
{
    juce::Component::SafePointer<juce::AlertWindow> dialog;
    KavorexProcessor processor;
    const auto banks = processor.presets().banks().size();
    {
        MainView view (processor, false);
        view.presetDialogs.showNewBankDialog();
        dialog = view.dialogs.openDialogs().at (0);
        EXPECT_EQ (&dialog->getLookAndFeel(), view.activeLook);
    }
    EXPECT_EQ (dialog, nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    deliverPostedMessages(); // its callback sees result 0 and no view
    EXPECT_EQ (processor.presets().banks().size(), banks);
}

TEST (OptionsMenu, AViewClosedWithItsMenuOpenTakesTheMenuAlong)
{
    SKIP_WITHOUT_DISPLAY();
    KavorexProcessor processor;
    {
        MainView view (processor, true);
        view.addToDesktop (0);
        view.setVisible (true);
        // Clicked synchronously and checked before any event is delivered: an
        // open menu closes as soon as its process loses the keyboard focus,
        // which another program on the same display may take at any moment.
        view.presetBar.optionsButton.onClick();
        ASSERT_TRUE (view.menus.isOpen());
        EXPECT_GT (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
    deliverPostedMessages(); // the menu's callback finds no view
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
}

TEST (BankMenu, RandomizeMakesANewSoundOfTheChosenCategoryAndNamesIt)
{
    ViewFixture f (Skin::Retro);
    juce::StringArray categories;
    const auto menu = f.view.bankMenu.build();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Randomize Category")
            for (juce::PopupMenu::MenuItemIterator category (*it.getItem().subMenu); category.next();)
                categories.add (category.getItem().text);
    EXPECT_EQ (categories, PresetManager::getCategories());

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Snare"));
    deliverPostedMessages();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "RANDOM SNARE");
    EXPECT_EQ (describeMenu (f.view.bankMenu.build())[6], "on:Randomize Snare");
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Medium"));
    deliverPostedMessages();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "RANDOM SNARE *");
}
} // namespace kavorex
