// The preset bar: selectors filled from the preset manager, grouping, the category filter.
#include "MainViewTestSupport.h"

namespace kavorex
{
namespace
{
// The preset selector's list: headings in brackets, then "name=id".
std::string presetList (MainView& view)
{
    std::string out;
    for (juce::PopupMenu::MenuItemIterator it (*view.presetBar.presetBox.getRootMenu()); it.next();)
    {
        const auto& item = it.getItem();
        out += (out.empty() ? "" : " ")
               + (item.isSectionHeader ? "[" + item.text.toStdString() + "]"
                                       : item.text.toStdString() + "=" + std::to_string (item.itemID));
    }
    return out;
}

void chooseCategory (MainView& view, const juce::String& name)
{
    for (int i = 0; i < view.presetBar.categoryBox.getNumItems(); ++i)
        if (view.presetBar.categoryBox.getItemText (i) == name)
            view.presetBar.categoryBox.setSelectedItemIndex (i, juce::sendNotificationSync);
}
} // namespace

TEST (PresetBar, AllGroupsUnderTheCategoryHeadingsWithStraysLastUnderOther)
{
    UserBankView f ({ preset ("S1", "Snare"), preset ("K1", "Kick"), preset ("Odd", "Cowbell"), preset ("K2", "Kick"),
                      preset ("T1", "Tom"), preset ("k3", "kick") });
    EXPECT_EQ (presetList (f.view), "[Kick] K1=2 K2=4 [Tom] T1=5 [Snare] S1=1 [Other] Odd=3 k3=6");
    EXPECT_EQ (f.view.presetBar.presetBox.getSelectedId(), 1);
    EXPECT_EQ (f.view.presetBar.bankBox.getText(), "Mine");
    EXPECT_EQ (f.view.presetBar.bankBox.getNumItems(), static_cast<int> (f.processor.presets().banks().size()));
    EXPECT_EQ (f.view.presetBar.categoryBox.getText(), "All");
    EXPECT_EQ (f.view.presetBar.categoryBox.getNumItems(), 9); // All, the seven categories, Favourites
    EXPECT_EQ (f.view.presetBar.categoryBox.getItemId (7), 8); // "Synth", category 6
}

TEST (PresetBar, ACategoryWithoutPresetsKeepsTheCurrentPreset)
{
    UserBankView f ({ preset ("K1", "Kick"), preset ("K2", "Kick") });
    f.processor.presets().selectWithoutApplying (f.processor.presets().currentBank(), 1);
    chooseCategory (f.view, "Hat");
    EXPECT_EQ (f.processor.presets().filter(), "Hat");
    EXPECT_EQ (f.processor.presets().currentPreset(), 1);
    EXPECT_EQ (f.view.presetBar.presetBox.getNumItems(), 0);
    deliverPostedMessages();
}

TEST (PresetBar, ACategoryWithoutTheCurrentPresetLoadsItsFirst)
{
    UserBankView f ({ preset ("K1", "Kick"), preset ("S1", "Snare"), preset ("S2", "Snare") });
    chooseCategory (f.view, "Snare");
    EXPECT_EQ (f.processor.presets().currentPreset(), 1);
    EXPECT_EQ (presetList (f.view), "S1=2 S2=3");
    EXPECT_EQ (f.view.presetBar.presetBox.getSelectedId(), 2);
    deliverPostedMessages();
    EXPECT_EQ (f.view.presetBar.categoryBox.getText(), "Snare");
}

TEST (PresetBar, AnUnknownRestoredFilterShowsAll)
{
    ViewFixture f (Skin::Retro);
    f.processor.presets().setFilter ("Cowbell");
    f.view.presetBar.refresh();
    EXPECT_EQ (f.view.presetBar.categoryBox.getText(), "All");
    EXPECT_EQ (f.view.presetBar.categoryBox.getSelectedId(), 1);
    EXPECT_EQ (f.processor.presets().filter(), "Cowbell");
}

TEST (PresetBar, AfterInitPresetTheNameShowsWithNothingSelected)
{
    ViewFixture f (Skin::Modern);
    f.processor.presets().initPreset();
    deliverPostedMessages(); // the change broadcast refreshes the bar
    EXPECT_EQ (f.view.presetBar.presetBox.getText(), "INIT");
    EXPECT_EQ (f.view.presetBar.presetBox.getSelectedId(), 0);
}

TEST (PresetBar, SelectorsAndArrowsDriveThePresetManager)
{
    ViewFixture f (Skin::Modern);
    auto& manager = f.processor.presets();
    f.view.presetBar.presetBox.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (manager.currentPreset(), 4);
    f.view.presetBar.nextButton.triggerClick();
    deliverPostedMessages();
    EXPECT_NE (manager.currentPreset(), 4);
    EXPECT_EQ (f.view.presetBar.presetBox.getSelectedId(), manager.currentPreset() + 1);

    // The refill selects without acting on it.
    manager.loadPreset (9);
    f.view.presetBar.refresh();
    EXPECT_EQ (manager.currentPreset(), 9);
    EXPECT_FALSE (f.view.presetBar.updating);
}
} // namespace kavorex
