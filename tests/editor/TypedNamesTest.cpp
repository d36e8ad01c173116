// Names typed into the editor's dialogs are kept without control characters,
// their files stay visible inside their folder, and a deleted kit goes to the
// desktop's trash with the record a file manager restores it from.
#include "MainViewTestSupport.h"

#include "io/Trash.h"

namespace kavorex
{
namespace
{
// The dialog the last step opened, its name typed and confirmed.
void typeAndConfirm (MainView& view, const juce::String& typed)
{
    deliverPostedMessages();
    auto& dialog = onlyDialog (view);
    dialog.getTextEditor ("name")->setText (typed);
    answer (dialog, 1);
}
} // namespace

TEST (TypedNames, SavedAndDeletedKitKeepsAPlainNameAndGoesToTheTrashWithItsRecord)
{
    ViewFixture f (Skin::Modern);
    KavorexProcessor::kitsFolder().deleteRecursively();
    const auto trash = homeTrashFolder();
    trash.deleteRecursively();
    ASSERT_TRUE (trash.createDirectory());
    f.processor.loadFactoryKit (0);

    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Save Kit As"));
    typeAndConfirm (f.view, juce::String::fromUTF8 (u8"../Night\n\tShift\u202E"));
    EXPECT_EQ (f.processor.kit().kitName(), "../Night Shift");
    const auto file = KavorexProcessor::kitsFolder().getChildFile ("Night Shift.kvkit");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (KavorexProcessor::kitsFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (f.view.kitMenu.currentUserKitFile(), file) << "the kit knows its file again";

    f.view.kitMenu.handle (itemStartingWith (f.view.kitMenu.build(), "Delete Kit"));
    deliverPostedMessages();
    answer (onlyDialog (f.view), 1);
    EXPECT_TRUE (f.view.dialogs.openDialogs().empty());
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (trash.getChildFile ("files/Night Shift.kvkit").existsAsFile());
    const auto info = trash.getChildFile ("info/Night Shift.kvkit.trashinfo").loadFileAsString();
    EXPECT_TRUE (info.startsWith ("[Trash Info]\nPath=" + file.getFullPathName().replace (" ", "%20") + "\n")) << info;
    trash.deleteRecursively();
}

TEST (TypedNames, NewBankAndSavedPresetKeepPlainNames)
{
    ViewFixture f (Skin::Retro);
    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "New Bank..."));
    typeAndConfirm (f.view, "My\tBank\n");
    auto& manager = f.processor.presets();
    EXPECT_EQ (manager.currentBankRef().name, "My Bank");
    EXPECT_EQ (manager.currentBankRef().file.getFileName(), "My Bank.kvbank");

    f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Save As..."));
    typeAndConfirm (f.view, juce::String::fromUTF8 (u8"\u2066FM\r\nSNARE\u2069"));
    EXPECT_EQ (manager.getCurrentPresetName(), "FM SNARE");
    manager.currentBankRef().file.deleteFile();
}
} // namespace kavorex
