#include "PresetBar.h"

#include "SoundMenu.h"

#include "../plugin/KavorexProcessor.h"

#include <algorithm>

namespace kavorex
{
namespace
{
constexpr int kFavouritesId = 1000; // after the categories, whose ids follow their order
} // namespace

PresetBar::PresetBar (ViewContext context, Actions a) : view (std::move (context)), actions (std::move (a))
{
    // Clicks beside the controls reach what lies under the bar.
    setInterceptsMouseClicks (false, true);
    for (juce::ComboBox* box : { &bankBox, &categoryBox, static_cast<juce::ComboBox*> (&presetBox) })
        addAndMakeVisible (*box);
    for (auto* button :
         { &prevButton, &nextButton, &saveButton, &bankButton, &kitButton, &optionsButton, &aboutButton })
        addAndMakeVisible (*button);
    kitButton.setTooltip ("Kits: up to sixteen sounds on pads, each on its own note");
    addAndMakeVisible (starButton);
    starButton.setTooltip ("Favourite: star the preset; the category list shows the favourites");
    bankBox.setTooltip ("Bank");
    categoryBox.setTooltip ("Category filter");
    presetBox.setTooltip ("Preset (type to search)");
    presetBox.addKeyListener (&typeAhead);
    connect();
}

PresetBar::~PresetBar()
{
    presetBox.removeKeyListener (&typeAhead);
}

void PresetBar::connect()
{
    bankBox.onChange = [this] {
        if (! updating && bankBox.getSelectedId() > 0)
            view.processor.presets().selectBank (bankBox.getSelectedId() - 1);
    };
    categoryBox.onChange = [this] { categoryChanged(); };
    // The open list is a window of its own, which takes the keys while it shows.
    presetBox.onListShown = [this] {
        if (auto* list = juce::Component::getCurrentlyModalComponent();
            list != nullptr && ! view.dialogs.owner().isParentOf (list))
            list->addKeyListener (&typeAhead);
    };
    presetBox.onContextMenu = [this] { showContextMenu(); };
    presetBox.onChange = [this] {
        if (! updating && presetBox.getSelectedId() > 0)
            view.processor.presets().loadPreset (presetBox.getSelectedId() - 1);
    };
    prevButton.onClick = [this] { view.processor.stepSound (-1); };
    nextButton.onClick = [this] { view.processor.stepSound (+1); };
    saveButton.onClick = [this] { actions.save(); };
    bankButton.onClick = [this] { actions.bankMenu(); };
    kitButton.onClick = [this] { actions.kitMenu(); };
    starButton.onClick = [this] {
        auto& manager = view.processor.presets();
        const int preset = view.processor.soundPreset();
        manager.setFavourite (preset, ! manager.isFavourite (preset));
    };
    optionsButton.onClick = [this] { actions.optionsMenu(); };
    aboutButton.onClick = [this] { actions.about(); };
}

void PresetBar::refresh()
{
    // The selectors' change callbacks ignore what the refill itself selects.
    const juce::ScopedValueSetter<bool> refilling (updating, true);
    auto& manager = view.processor.presets();
    if (manager.banks().empty())
        return;

    bankBox.clear (juce::dontSendNotification);
    for (size_t i = 0; i < manager.banks().size(); ++i)
        bankBox.addItem (manager.banks()[i].name, static_cast<int> (i) + 1);
    bankBox.setSelectedId (manager.currentBank() + 1, juce::dontSendNotification);

    const auto categories = PresetManager::getCategories();
    categoryBox.clear (juce::dontSendNotification);
    categoryBox.addItem ("All", 1);
    for (int i = 0; i < categories.size(); ++i)
        categoryBox.addItem (categories[i], i + 2);
    categoryBox.addSeparator();
    categoryBox.addItem (PresetManager::kFavouritesFilter, kFavouritesId);
    const int filterIndex = categories.indexOf (manager.filter()); // exact, case-sensitive
    categoryBox.setSelectedId (manager.filter() == PresetManager::kFavouritesFilter ? kFavouritesId
                               : filterIndex >= 0                                   ? filterIndex + 2
                                                                                    : 1,
                               juce::dontSendNotification);
    showStar();

    presetBox.clear (juce::dontSendNotification);
    const auto& presets = manager.currentBankRef().presets;
    const auto shown = manager.getFilteredIndices();
    auto add = [&] (int index) { presetBox.addItem (presets[(size_t) index].name, index + 1); };

    if (manager.filter() == "All")
    {
        // Grouped under the category headings in their fixed order; presets of
        // a category outside the list come last, without a heading.
        for (const auto& category : categories)
        {
            bool headed = false;
            for (int index : shown)
                if (presets[(size_t) index].category == category)
                {
                    if (! std::exchange (headed, true))
                        presetBox.addSectionHeading (category);
                    add (index);
                }
        }
        // Presets of a category the list does not know come last, under a heading of their own.
        bool otherHeaded = false;
        for (int index : shown)
            if (! categories.contains (presets[(size_t) index].category))
            {
                if (! std::exchange (otherHeaded, true))
                    presetBox.addSectionHeading ("Other");
                add (index);
            }
    }
    else
    {
        for (int index : shown)
            add (index);
    }

    showCurrentPresetName();
    showPadName();
}

// The current preset in the box, its name carrying a trailing " *" once the
// sound is edited, until it is saved or another sound is loaded.
void PresetBar::showCurrentPresetName()
{
    const auto& manager = view.processor.presets();
    shownEdited = manager.soundEdited() && ! view.processor.kit().kitMode();
    if (shownEdited)
        presetBox.setText (manager.getCurrentPresetName() + " *", juce::dontSendNotification);
    else if (manager.currentPreset() < 0)
        presetBox.setText (manager.getCurrentPresetName(), juce::dontSendNotification);
    else
        presetBox.setSelectedId (manager.currentPreset() + 1, juce::dontSendNotification);
}

// The star of the sound being edited: in kit mode the selected pad's preset.
void PresetBar::showStar()
{
    starButton.setToggleState (view.processor.presets().isFavourite (view.processor.soundPreset()),
                               juce::dontSendNotification);
}

void PresetBar::showEditedMark()
{
    if (shownEdited != (view.processor.presets().soundEdited() && ! view.processor.kit().kitMode()))
        showCurrentPresetName();
}

void PresetBar::typeIntoSearch (const juce::String& text)
{
    if (! presetBox.isPopupActive() && pendingSearchText.isEmpty())
    {
        actions.search (text);
        return;
    }
    // The list's window gives the keyboard back as it goes: the search takes it after that.
    const bool opening = pendingSearchText.isNotEmpty();
    pendingSearchText += text;
    if (opening)
        return;
    presetBox.hidePopup();
    juce::Component::SafePointer<PresetBar> safe (this);
    juce::MessageManager::callAsync ([safe] {
        if (safe != nullptr)
            safe->actions.search (std::exchange (safe->pendingSearchText, {}));
    });
}

void PresetBar::PresetBox::showPopup()
{
    juce::ComboBox::showPopup();
    if (onListShown != nullptr)
        onListShown();
}

void PresetBar::PresetBox::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu() && onContextMenu != nullptr)
        onContextMenu();
    else
        juce::ComboBox::mouseDown (e);
}

namespace
{
constexpr int kFirstSoundWithEffectsItem = 1;
} // namespace

juce::PopupMenu PresetBar::buildContextMenu() const
{
    const int pad = view.processor.kit().selectedPad();
    auto menu = view.menus.create();
    menu.addSectionHeader ("LOAD WITH EFFECTS ONTO PAD " + juce::String (pad + 1));
    const auto sounds = buildSoundMenu (view.processor.presets().currentBankRef(), kFirstSoundWithEffectsItem);
    for (juce::PopupMenu::MenuItemIterator it (sounds); it.next();)
        menu.addItem (it.getItem());
    return menu;
}

void PresetBar::showContextMenu()
{
    // Kit off, every preset loads with its effects already.
    if (! view.processor.kit().kitMode())
        return;
    view.menus.show (buildContextMenu(), presetBox, [this] (int result) { handleContextResult (result); });
}

void PresetBar::handleContextResult (int result)
{
    const int index = result - kFirstSoundWithEffectsItem;
    if (index < 0 || index >= static_cast<int> (view.processor.presets().currentBankRef().presets.size()))
        return;
    view.processor.loadSoundOntoPad (view.processor.kit().selectedPad(), index, true);
    view.syncKit();
}

void PresetBar::categoryChanged()
{
    if (updating)
        return;

    auto& manager = view.processor.presets();
    manager.setFilter (categoryBox.getText());
    manager.sendChangeMessage();

    // The current preset always belongs to the shown category, when it has any preset.
    const auto shown = manager.getFilteredIndices();
    if (! shown.empty() && std::find (shown.begin(), shown.end(), view.processor.soundPreset()) == shown.end())
        manager.loadPreset (shown.front());

    refresh();
}

void PresetBar::showPadName()
{
    if (! view.processor.kit().kitMode())
        return;
    const auto& name = view.processor.kit().padName (view.processor.kit().selectedPad());
    if (presetBox.getText() != name)
        presetBox.setText (name, juce::dontSendNotification);
}

// Typing a name while the preset box has the focus searches the presets; other
// keys (and every key elsewhere) stay the host's.
bool PresetBar::TypeAhead::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    const auto character = key.getTextCharacter();
    if (mods.isCommandDown() || mods.isAltDown() || character <= ' ' || character == 127)
        return false;
    bar.typeIntoSearch (juce::String::charToString (character));
    return true;
}
} // namespace kavorex
