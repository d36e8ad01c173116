// Finding presets by typing, and favourites.
#include "MainViewTestSupport.h"

namespace kavorex
{
namespace
{
std::vector<juce::String> namesOf (const PresetManager& manager, const std::vector<int>& indices)
{
    std::vector<juce::String> names;
    for (int i : indices)
        names.push_back (manager.currentBankRef().presets[(size_t) i].name);
    return names;
}

void press (PresetSearch& search, const juce::KeyPress& key)
{
    if (! search.keyPressed (key, &search.field))
        search.field.keyPressed (key);
    deliverPostedMessages();
}
} // namespace

TEST (PresetSearch, FiltersByNameInAnyCaseAcrossCategories)
{
    KavorexProcessor processor;
    const auto& manager = processor.presets();
    const auto lower = manager.findPresets ("kick");
    EXPECT_EQ (lower, manager.findPresets ("KICK"));
    EXPECT_EQ (lower, manager.findPresets ("  Kick "));
    ASSERT_GT (lower.size(), 5u);
    for (const auto& name : namesOf (manager, lower))
        EXPECT_TRUE (name.containsIgnoreCase ("kick")) << name;

    const auto digits = manager.findPresets ("8");
    ASSERT_FALSE (digits.empty());
    std::set<juce::String> categories;
    for (int i : digits)
    {
        EXPECT_TRUE (manager.currentBankRef().presets[(size_t) i].name.contains ("8"));
        categories.insert (manager.currentBankRef().presets[(size_t) i].category);
    }
    EXPECT_GT (categories.size(), 1u) << "across categories";
    EXPECT_TRUE (manager.findPresets ("no such sound").empty());
    EXPECT_EQ (manager.findPresets ("").size(), manager.currentBankRef().presets.size());
}

TEST (PresetSearch, TypingOpensItArrowsMoveReturnLoadsEscapeClearsThenCloses)
{
    ViewFixture f (Skin::Modern);
    auto& search = f.view.presetSearch;
    EXPECT_FALSE (f.view.keyPressed (juce::KeyPress ('s', 0, 's'))) << "elsewhere a letter stays the host's";
    EXPECT_FALSE (search.isVisible());
    ASSERT_TRUE (f.view.presetBar.typeAhead.keyPressed (juce::KeyPress ('s', 0, 's'), &f.view.presetBar.presetBox));
    ASSERT_TRUE (search.isVisible());
    EXPECT_EQ (search.field.getText(), "s");
    EXPECT_EQ (search.getY(), f.view.presetBar.presetBox.getBottom() + 2);

    search.field.setText ("snare", true);
    deliverPostedMessages(); // the field reports its text through the message loop
    const auto matches = search.matches();
    ASSERT_GT (matches.size(), 3u);
    EXPECT_EQ (matches, f.processor.presets().findPresets ("snare"));
    press (search, juce::KeyPress (juce::KeyPress::downKey));
    press (search, juce::KeyPress (juce::KeyPress::downKey));
    press (search, juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (search.highlighted(), 1);
    press (search, juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_FALSE (search.isVisible());
    EXPECT_EQ (f.processor.presets().currentPreset(), matches[1]);
    EXPECT_EQ (f.processor.history().undoName(), "Load " + f.processor.presets().getCurrentPresetName());

    f.view.keyPressed (juce::KeyPress ('f', juce::ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE (search.isVisible());
    search.field.setText ("zzz", true);
    deliverPostedMessages();
    EXPECT_TRUE (search.matches().empty());
    const auto image = render (search);
    EXPECT_GT (image.getWidth(), 0);
    press (search, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_TRUE (search.isVisible());
    EXPECT_TRUE (search.field.isEmpty()) << "the first Escape clears";
    press (search, juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (search.isVisible()) << "the second closes";
}

TEST (PresetSearch, AClickOnARowLoadsIt)
{
    ViewFixture f (Skin::Retro);
    auto& search = f.view.presetSearch;
    f.view.openPresetSearch ("hat");
    const auto matches = search.matches();
    ASSERT_GT (matches.size(), 2u);
    const juce::Point<float> thirdRow (40.0f, PresetSearch::kFieldHeight + 3 + 2.5f * PresetSearch::kRowHeight);
    search.mouseUp (mouseAt (search, thirdRow, juce::ModifierKeys(), thirdRow));
    EXPECT_EQ (f.processor.presets().currentPreset(), matches[2]);
}

TEST (Favourites, StarredPresetsSurviveARestartAndHaveTheirFilter)
{
    {
        ViewFixture f (Skin::Modern);
        auto& manager = f.processor.presets();
        for (int index : { 3, 40 })
        {
            manager.loadPreset (index);
            deliverPostedMessages();
            f.view.presetBar.starButton.triggerClick();
            deliverPostedMessages();
            EXPECT_TRUE (f.view.presetBar.starButton.getToggleState());
        }
        manager.loadPreset (40);
        f.view.bankMenu.handle (menuItem (f.view.bankMenu.build(), "Remove from Favourites"));
        deliverPostedMessages();
        EXPECT_FALSE (manager.isFavourite (40));
        manager.setFavourite (40, true);
    }

    ViewFixture again (Skin::Retro);
    auto& manager = again.processor.presets();
    EXPECT_TRUE (manager.isFavourite (3));
    EXPECT_TRUE (manager.isFavourite (40));
    EXPECT_FALSE (manager.isFavourite (4));
    again.view.presetBar.categoryBox.setText (PresetManager::kFavouritesFilter, juce::sendNotificationSync);
    deliverPostedMessages();
    EXPECT_EQ (manager.getFilteredIndices(), (std::vector<int> { 3, 40 }));
    manager.setFavourite (3, false);
    manager.setFavourite (40, false);
}

TEST (Favourites, ARenamedPresetStaysStarredAndADeletedOneDropsOut)
{
    UserBankView f ({ preset ("K1", "Kick"), preset ("K2", "Kick") });
    auto& manager = f.processor.presets();
    manager.setFavourite (0, true);
    ASSERT_TRUE (manager.renamePreset ("Big K", "Kick"));
    EXPECT_TRUE (manager.isFavourite (0));
    manager.setFilter (PresetManager::kFavouritesFilter);
    EXPECT_EQ (manager.getFilteredIndices(), (std::vector<int> { 0 }));
    ASSERT_TRUE (manager.deletePreset());
    EXPECT_TRUE (manager.getFilteredIndices().empty());
    EXPECT_FALSE (manager.isFavourite (0)) << "K2 took its place, unstarred";
    manager.setFilter ("All");
}

TEST (Favourites, TwoOpenInstancesKeepEachOthersStars)
{
    KavorexProcessor first, second;
    first.presets().setFavourite (5, true);
    second.presets().setFavourite (6, true); // written after the first, without losing its star
    KavorexProcessor third;
    EXPECT_TRUE (third.presets().isFavourite (5));
    EXPECT_TRUE (third.presets().isFavourite (6));
    third.presets().setFavourite (5, false);
    third.presets().setFavourite (6, false);
}
} // namespace kavorex
