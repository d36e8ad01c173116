// The bank and options menus, the dialogs and the message boxes of the preset bar.
#include "MainViewTestSupport.h"

namespace
{
std::string enabledItems (const juce::PopupMenu& menu)
{
    std::string out;
    for (const auto& item : describeMenu (menu))
        if (item[0] != '[' && item != "---")
            out += item.substr (0, item.find (':', item.find (':') + 1)) + " ";
    return out;
}
} // namespace

TEST (BankMenu, ItemsAndTheirOrder)
{
    ViewFixture f (Skin::Modern);
    const std::vector<std::string> expected {
        "[PRESET]",
        "1:off:Save (overwrite)",
        "2:on:Save As...",
        "3:off:Rename / Category...",
        "4:off:Delete Preset",
        "9:on:Init Preset",
        "13:on:Randomize Kick",
        "0:on:Randomize Category",
        "0:on:Vary",
        "12:on:Add to Favourites",
        "[BANK]",
        "5:on:New Bank...",
        "6:on:Import Bank...",
        "7:on:Export Bank...",
        "8:off:Delete Bank",
        "---",
        "10:on:Open Bank Folder",
        "11:on:Rescan Banks",
    };
    EXPECT_EQ (describeMenu (f.view.buildBankMenu()), expected);
}

TEST (BankMenu, EnablingFollowsTheBankAndThePreset)
{
    ViewFixture factory (Skin::Retro);
    EXPECT_EQ (enabledItems (factory.view.buildBankMenu()),
               "1:off 2:on 3:off 4:off 9:on 13:on 0:on 0:on 12:on 5:on 6:on 7:on 8:off 10:on 11:on ");

    UserBankView user ({ preset ("K1", "Kick") });
    EXPECT_EQ (enabledItems (user.view.buildBankMenu()),
               "1:on 2:on 3:on 4:on 9:on 13:on 0:on 0:on 12:on 5:on 6:on 7:on 8:on 10:on 11:on ");

    user.view.handleBankMenuResult (9); // Init Preset
    deliverPostedMessages();
    EXPECT_EQ (enabledItems (user.view.buildBankMenu()),
               "1:off 2:on 3:off 4:off 9:on 13:on 0:on 0:on 12:off 5:on 6:on 7:on 8:on 10:on 11:on ");
    EXPECT_EQ (user.view.presetBox.getText(), "INIT");
    EXPECT_EQ (user.view.presetBox.getSelectedId(), 0);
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
        "3000:off:Undo",
        "3001:off:Redo",
        "[DSP ENGINE]",
        "100:on:Integer Clean (24-bit)",
        "101:on:ticked:Integer Vintage (12-bit)",
        "102:on:Integer Lo-Fi (8-bit)",
        "[VOICES]",
        "201:on:ticked:1 voice (mono)",
        "202:on:2 voices",
        "204:on:4 voices",
        "206:on:6 voices",
        "208:on:8 voices",
        "212:on:12 voices",
        "216:on:16 voices",
        "[PITCH BEND RANGE]",
        "301:on:+/- 1 semitones",
        "302:on:+/- 2 semitones",
        "303:on:+/- 3 semitones",
        "305:on:+/- 5 semitones",
        "307:on:+/- 7 semitones",
        "312:on:ticked:+/- 12 semitones",
        "324:on:+/- 24 semitones",
        "[WINDOW SIZE]",
        "1070:on:70%",
        "1080:on:80%",
        "1090:on:90%",
        "1100:on:100%",
        "1115:on:ticked:115%",
        "1130:on:130%",
        "[SKIN]",
        "2000:on:Modern",
        "2001:on:ticked:Retro (80s)",
    };
    EXPECT_EQ (describeMenu (f.view.buildOptionsMenu()), expected);
}

TEST (OptionsMenu, ResultsSetTheEngineSettings)
{
    struct Case
    {
        int result;
        int (*setting) (const KavorexProcessor&);
        int expected;
    };
    const auto engineMode = [] (const KavorexProcessor& p) { return p.engineSettings().engineMode.load(); };
    const auto polyphony = [] (const KavorexProcessor& p) { return p.engineSettings().polyphony.load(); };
    const auto bendRange = [] (const KavorexProcessor& p) { return p.engineSettings().bendRange.load(); };
    const auto windowScale = [] (const KavorexProcessor& p) { return p.windowScale(); };
    const Case cases[] = {
        { 102, engineMode, 2 }, { 100, engineMode, 0 }, { 216, polyphony, 16 },     { 201, polyphony, 1 },
        { 324, bendRange, 24 }, { 305, bendRange, 5 },  { 1130, windowScale, 130 },
    };
    ViewFixture f (Skin::Modern);
    int scaleCalls = 0;
    f.view.onScaleChanged = [&scaleCalls] { ++scaleCalls; };
    for (const auto& c : cases)
    {
        f.view.handleOptionsMenuResult (c.result);
        EXPECT_EQ (c.setting (f.processor), c.expected) << c.result;
    }
    EXPECT_EQ (scaleCalls, 1);
}

TEST (Dialogs, SaveIntoTheFactoryBankSaysItIsReadOnly)
{
    ViewFixture f (Skin::Modern);
    f.view.saveButton.triggerClick();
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
    EXPECT_TRUE (f.view.openDialogs().empty());
}

TEST (Dialogs, SaveAddsToTheUserBankAndRenameChangesThePreset)
{
    UserBankView f ({ preset ("K1", "Kick") });
    f.view.handleBankMenuResult (2);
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

    f.view.handleBankMenuResult (3);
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
    f.view.handleBankMenuResult (5);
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
    f.view.finishSaveDialog (false, "Boom", "Kick");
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
    f.view.importChosenFile (notABank);
    deliverPostedMessages();
    const auto alerts = desktopAlerts();
    ASSERT_EQ (alerts.size(), 1u);
    EXPECT_EQ (alerts[0]->getDescription(), "Kavorex. This is not a Kavorex bank.");
    EXPECT_EQ (f.processor.presets().banks().size(), banks);
    closeDesktopAlerts();
}

TEST (Dialogs, ExportWritesABankFileAndAFailedOneIsReported)
{
    SKIP_WITHOUT_DISPLAY();
    ViewFixture f (Skin::Modern);
    TempFolder folder;
    f.view.exportChosenFile (folder.dir.getChildFile ("My Kit.txt"));
    deliverPostedMessages();
    EXPECT_TRUE (desktopAlerts().empty());
    EXPECT_TRUE (folder.dir.getChildFile ("My Kit.kvbank").existsAsFile());

    f.view.exportChosenFile (folder.dir.getChildFile ("no such folder").getChildFile ("My Kit.kvbank"));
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

    f.view.showExportChooser();
    deliverPostedMessages();
    if (! pickInLibraryFileDialog ("Export Kavorex bank", folder.dir, "Shared Kit", "Save"))
        GTEST_SKIP() << "the desktop's own file dialog is in use";
    EXPECT_TRUE (folder.dir.getChildFile ("Shared Kit.kvbank").existsAsFile());

    f.view.showImportChooser();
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
        view.showNewBankDialog();
        dialog = view.openDialogs().at (0);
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
        view.optionsButton.onClick();
        ASSERT_TRUE (view.menuOpen);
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
    const auto menu = f.view.buildBankMenu();
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().itemID >= 20 && it.getItem().itemID < 30)
            categories.add (it.getItem().text);
    EXPECT_EQ (categories, PresetManager::getCategories());

    f.view.handleBankMenuResult (22); // Randomize Category > Snare
    deliverPostedMessages();
    EXPECT_EQ (f.view.presetBox.getText(), "RANDOM SNARE");
    EXPECT_EQ (describeMenu (f.view.buildBankMenu())[6], "13:on:Randomize Snare");
    f.view.handleBankMenuResult (31); // Vary > Medium
    deliverPostedMessages();
    EXPECT_EQ (f.view.presetBox.getText(), "RANDOM SNARE *");
}
