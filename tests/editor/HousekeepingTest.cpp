// Preset and bank housekeeping that loses nothing: deletions ask first and
// never report a file as gone that is still there, names stay apart, an
// edited sound is marked, a saved sound stays in sight.
#include "MainViewTestSupport.h"

#include "controls/Knob.h"

namespace kavorex
{
namespace
{
// The desktop's trash folders of the test account, removed or made.
void setTrash (bool present)
{
    for (const char* path : { "~/.Trash", "~/.local/share/Trash" })
        juce::File (path).deleteRecursively();
    if (present)
        juce::File ("~/.local/share/Trash/files").createDirectory();
}

bool listed (const PresetManager& manager, const juce::String& bankName)
{
    return std::any_of (manager.banks().begin(), manager.banks().end(),
                        [&] (const Bank& b) { return b.name == bankName; });
}
} // namespace

TEST (Housekeeping, DeleteBankAsksAndKeepsBankAndFileTogetherWhenTheTrashCannotTakeIt)
{
    setTrash (false);
    UserBankView f ({ preset ("K1", "Kick") }, Skin::Modern);
    const auto file = f.processor.presets().currentBankRef().file;
    ASSERT_TRUE (f.processor.presets().exportBank (file));

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Bank"));
    auto& ask = onlyDialog (f.view);
    EXPECT_TRUE (ask.getDescription().contains ("\"Mine\" and its 1 presets"));
    answer (ask, 1);
    auto& forGood = onlyDialog (f.view);
    EXPECT_TRUE (forGood.getDescription().contains ("trash cannot take"));
    answer (forGood, 0);
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (listed (f.processor.presets(), "Mine")) << "the bank stays while its file does";

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Bank"));
    answer (onlyDialog (f.view), 1);
    answer (onlyDialog (f.view), 1);
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (listed (f.processor.presets(), "Mine"));
}

TEST (Housekeeping, DeleteBankWithATrashMovesTheFileThere)
{
    setTrash (true);
    UserBankView f ({ preset ("K1", "Kick") }, Skin::Retro);
    const auto file = f.processor.presets().currentBankRef().file;
    ASSERT_TRUE (f.processor.presets().exportBank (file));
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Bank"));
    answer (onlyDialog (f.view), 0);
    EXPECT_TRUE (listed (f.processor.presets(), "Mine")) << "cancelled";
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Bank"));
    answer (onlyDialog (f.view), 1);
    EXPECT_TRUE (f.view.dialogs.openDialogs().empty());
    EXPECT_FALSE (file.exists());
    EXPECT_FALSE (listed (f.processor.presets(), "Mine"));
    EXPECT_TRUE (juce::File ("~/.local/share/Trash/files").getChildFile (file.getFileName()).existsAsFile());
    setTrash (false);
}

TEST (Housekeeping, DeletePresetAsksFirst)
{
    UserBankView f ({ preset ("K1", "Kick"), preset ("K2", "Kick") });
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Preset"));
    auto& ask = onlyDialog (f.view);
    EXPECT_TRUE (ask.getDescription().contains ("\"K1\" from the bank \"Mine\""));
    answer (ask, 0);
    EXPECT_EQ (f.processor.presets().currentBankRef().presets.size(), 2u);
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Delete Preset"));
    answer (onlyDialog (f.view), 1);
    EXPECT_EQ (f.processor.presets().currentBankRef().presets.size(), 1u);
    EXPECT_EQ (f.processor.presets().currentBankRef().presets[0].name, "K2");
}

TEST (Housekeeping, NamesStayApart)
{
    UserBankView f ({ preset ("Boom", "Kick") });
    auto& manager = f.processor.presets();
    ASSERT_TRUE (manager.savePresetAs ("Boom", "Kick"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Boom 2");
    ASSERT_TRUE (manager.savePresetAs ("Boom", "Kick"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Boom 3");
    ASSERT_TRUE (manager.renamePreset ("Boom", "Kick"));
    EXPECT_EQ (manager.getCurrentPresetName(), "Boom 3") << "renamed onto a taken name, it keeps a number";

    ASSERT_TRUE (manager.newBank ("User Bank"));
    ASSERT_TRUE (manager.newBank ("User Bank"));
    EXPECT_EQ (manager.currentBankRef().name, "User Bank 2");

    manager.selectBank (0);
    const auto exported = f.folder.dir.getChildFile ("factory.kvbank");
    ASSERT_TRUE (manager.exportBank (exported));
    ASSERT_TRUE (manager.importBank (exported));
    EXPECT_EQ (manager.currentBankRef().name, "Factory 2");
    for (const auto& bank : manager.banks())
        if (bank.name != "Factory" && bank.name != "Mine")
            bank.file.deleteFile();
}

TEST (Housekeeping, TheNameFieldOffersItsTextSelected)
{
    UserBankView f ({ preset ("K1", "Kick") });
    f.view.presetDialogs.showSaveDialog (false);
    auto& dialog = onlyDialog (f.view);
    auto* name = dialog.getTextEditor ("name");
    EXPECT_EQ (name->getHighlightedRegion(), juce::Range<int> (0, name->getTotalNumChars()));
    answer (dialog, 0);
}

TEST (Housekeeping, AnEditedSoundIsMarkedUntilSavedOrUndone)
{
    UserBankView f ({ preset ("K1", "Kick") }, Skin::Retro);
    auto* knob = findChild<Knob> (f.view, [] (Knob& k) { return k.paramIndex == kDrive; });
    const auto centre = knob->slider.getLocalBounds().toFloat().getCentre();
    drag (knob->slider, centre, { { { 0, -30 }, 0 } }, 0);
    f.view.timerCallback();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "K1 *");

    f.view.undo();
    deliverPostedMessages();
    f.view.timerCallback();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "K1");

    f.view.redo();
    deliverPostedMessages();
    f.view.timerCallback();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "K1 *");
    ASSERT_TRUE (f.processor.presets().savePreset());
    deliverPostedMessages();
    f.view.timerCallback();
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "K1");
}

TEST (Housekeeping, ASavedSoundStaysInSightAndUnknownCategoriesHaveTheirHeading)
{
    UserBankView f ({ preset ("K1", "Kick"), preset ("Odd", "Gong") });
    auto& manager = f.processor.presets();
    manager.setFilter ("Kick");
    f.view.presetDialogs.finishSaveDialog (false, "Snap", "Snare");
    deliverPostedMessages();
    EXPECT_EQ (manager.filter(), "Snare");
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "Snap");

    manager.setFilter ("All");
    f.view.presetBar.refresh();
    const auto items = describeMenu (*f.view.presetBar.presetBox.getRootMenu());
    const auto other = std::find (items.begin(), items.end(), "[Other]");
    ASSERT_NE (other, items.end());
    EXPECT_EQ (*(other + 1), "on:Odd");
}

// The keyboard lights what the host plays: the processor leaves the host's
// notes for the view's timer, which shows them on the keyboard state.
TEST (Housekeeping, TheViewsTimerLightsTheNotesTheHostPlays)
{
    ViewFixture f (Skin::Modern);
    f.processor.prepareToPlay (48000.0, 256);
    juce::AudioBuffer<float> buffer (2, 256);
    auto play = [&] (const juce::MidiMessage& message) {
        juce::MidiBuffer midi;
        midi.addEvent (message, 10);
        f.processor.processBlock (buffer, midi);
    };

    play (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 100));
    EXPECT_FALSE (f.processor.keyboard().isNoteOn (2, 64)) << "nothing is shown from the audio thread";
    f.view.timerCallback();
    EXPECT_TRUE (f.processor.keyboard().isNoteOn (2, 64));

    play (juce::MidiMessage::noteOff (2, 64));
    f.view.timerCallback();
    EXPECT_FALSE (f.processor.keyboard().isNoteOn (2, 64));
    f.processor.releaseResources();
}
} // namespace kavorex
