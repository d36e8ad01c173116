#include "MainView.h"

#include "../plugin/KavorexProcessor.h"
#include "../io/Settings.h"

namespace
{
constexpr int kVoiceCounts[] = { 1, 2, 4, 6, 8, 12, 16 };
constexpr int kBendRanges[] = { 1, 2, 3, 5, 7, 12, 24 };
constexpr int kWindowSizes[] = { 70, 80, 90, 100, 115, 130 };
constexpr int kUndoItem = 3000, kRedoItem = 3001;
// The bank menu's new sounds: Randomize the current category, another
// category (by its place in the list), Vary by an amount.
constexpr int kRandomizeItem = 13, kRandomizeCategoryItem = 20, kVaryItem = 30;
constexpr const char* kEngineModes[] = { "Integer Clean (24-bit)", "Integer Vintage (12-bit)",
                                         "Integer Lo-Fi (8-bit)" };
} // namespace

juce::PopupMenu MainView::buildBankMenu()
{
    const auto& manager = processor.presets();
    const bool userBank = ! manager.currentBankRef().readOnly;
    const bool presetEditable = manager.currentPreset() >= 0 && userBank;

    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);
    menu.addSectionHeader ("PRESET");
    menu.addItem (1, "Save (overwrite)", presetEditable);
    menu.addItem (2, "Save As...");
    menu.addItem (3, "Rename / Category...", presetEditable);
    menu.addItem (4, "Delete Preset", presetEditable);
    menu.addItem (9, "Init Preset");
    menu.addItem (kRandomizeItem, "Randomize " + processor.soundCategory());
    juce::PopupMenu categories;
    const auto names = PresetManager::getCategories();
    for (int i = 0; i < names.size(); ++i)
        categories.addItem (kRandomizeCategoryItem + i, names[i]);
    menu.addSubMenu ("Randomize Category", categories);
    juce::PopupMenu amounts;
    amounts.addItem (kVaryItem, "Small");
    amounts.addItem (kVaryItem + 1, "Medium");
    amounts.addItem (kVaryItem + 2, "Large");
    menu.addSubMenu ("Vary", amounts);
    const int soundPreset = processor.soundPreset();
    const bool starred = manager.isFavourite (soundPreset);
    menu.addItem (12, starred ? "Remove from Favourites" : "Add to Favourites", soundPreset >= 0);
    menu.addSectionHeader ("BANK");
    menu.addItem (5, "New Bank...");
    menu.addItem (6, "Import Bank...");
    menu.addItem (7, "Export Bank...");
    menu.addItem (8, "Delete Bank", userBank);
    menu.addSeparator();
    menu.addItem (10, "Open Bank Folder");
    menu.addItem (11, "Rescan Banks");
    return menu;
}

juce::PopupMenu MainView::buildOptionsMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);

    const auto& history = processor.history();
    menu.addSectionHeader ("EDIT");
    menu.addItem (kUndoItem, history.canUndo() ? "Undo " + history.undoName() : juce::String ("Undo"),
                  history.canUndo());
    menu.addItem (kRedoItem, history.canRedo() ? "Redo " + history.redoName() : juce::String ("Redo"),
                  history.canRedo());

    menu.addSectionHeader ("DSP ENGINE");
    for (int m = 0; m < 3; ++m)
        menu.addItem (100 + m, kEngineModes[m], true, processor.engineSettings().engineMode.load() == m);

    menu.addSectionHeader ("VOICES");
    for (int n : kVoiceCounts)
        menu.addItem (200 + n, juce::String (n) + (n == 1 ? " voice (mono)" : " voices"), true,
                      processor.engineSettings().polyphony.load() == n);

    menu.addSectionHeader ("PITCH BEND RANGE");
    for (int n : kBendRanges)
        menu.addItem (300 + n, "+/- " + juce::String (n) + " semitones", true,
                      processor.engineSettings().bendRange.load() == n);

    menu.addSectionHeader ("WINDOW SIZE");
    for (int p : kWindowSizes)
        menu.addItem (1000 + p, juce::String (p) + "%", true, processor.windowScale() == p);

    menu.addSectionHeader ("SKIN");
    menu.addItem (2000, "Modern", true, isModern);
    menu.addItem (2001, "Retro (80s)", true, ! isModern);
    return menu;
}

// The menu drawn with this view's look-and-feel; its result reaches `handle`
// (not for a dismissed menu, nor once the view is gone).
void MainView::showMenuFor (juce::PopupMenu menu, juce::Component& target, std::function<void (int)> handle)
{
    juce::Component::SafePointer<MainView> safe (this);
    menuOpen = true;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [safe, handle = std::move (handle)] (int result) {
                            if (safe == nullptr)
                                return;
                            safe->menuOpen = false;
                            if (result == 0)
                                return;
                            // The menu's window is still there while this runs: what
                            // the item opens (a dialog taking the keyboard) waits until
                            // it has gone.
                            juce::MessageManager::callAsync ([safe, handle, result] {
                                if (safe != nullptr)
                                    handle (result);
                            });
                        });
}

void MainView::showBankMenu()
{
    showMenuFor (buildBankMenu(), bankButton, [this] (int result) { handleBankMenuResult (result); });
}

void MainView::showOptionsMenu()
{
    showMenuFor (buildOptionsMenu(), optionsButton, [this] (int result) { handleOptionsMenuResult (result); });
}

void MainView::handleBankMenuResult (int result)
{
    auto& manager = processor.presets();
    switch (result)
    {
        case 1: manager.savePreset(); break;
        case 2: showSaveDialog (false); break;
        case 3: showSaveDialog (true); break;
        case 4:
            confirmDeletion ("the preset \"" + manager.getCurrentPresetName() + "\" from the bank \""
                                 + manager.currentBankRef().name + "\"",
                             [this] (bool) {
                                 processor.presets().deletePreset();
                                 return true;
                             });
            break;
        case 5: showNewBankDialog(); break;
        case 6: showImportChooser(); break;
        case 7: showExportChooser(); break;
        case 8:
            confirmDeletion ("the bank \"" + manager.currentBankRef().name + "\" and its "
                                 + juce::String (manager.currentBankRef().presets.size()) + " presets",
                             [this] (bool forGood) { return processor.presets().deleteBank (forGood); });
            break;
        case 9:
        {
            const EditHistory::ScopedEdit edit (processor.history(),
                                                EditHistory::stepName ("Init Preset", manager.soundTarget()));
            manager.initPreset();
            break;
        }
        case kRandomizeItem:
            processor.randomizeSound (processor.soundCategory(), juce::Random::getSystemRandom().nextInt64());
            break;
        case 10: PresetManager::getDataFolder().startAsProcess(); break;
        case 12:
        {
            const int preset = processor.soundPreset();
            manager.setFavourite (preset, ! manager.isFavourite (preset));
            break;
        }
        case 11: manager.rescanBanks(); break;
        default:
        {
            const auto seed = juce::Random::getSystemRandom().nextInt64();
            const auto categories = PresetManager::getCategories();
            if (result >= kRandomizeCategoryItem && result < kRandomizeCategoryItem + categories.size())
                processor.randomizeSound (categories[result - kRandomizeCategoryItem], seed);
            else if (result >= kVaryItem && result <= kVaryItem + 2)
                processor.varySound (static_cast<VaryAmount> (result - kVaryItem), seed);
            break;
        }
    }
}

void MainView::handleOptionsMenuResult (int result)
{
    if (result == kUndoItem)
        undo();
    else if (result == kRedoItem)
        redo();
    else if (result == 2000 || result == 2001)
    {
        saveSkin (result - 2000);
        // Choosing the skin already shown only stores it again.
        if (isModern != (result == 2000) && onSkinChanged)
            onSkinChanged();
    }
    else if (result >= 100 && result <= 102)
        processor.setEngineMode (result - 100);
    else if (result >= 200 && result <= 299)
        processor.setPolyphony (result - 200);
    else if (result >= 300 && result <= 999)
        processor.setBendRange (result - 300);
    else if (result >= 1000)
    {
        processor.setWindowScale (result - 1000);
        if (onScaleChanged)
            onScaleChanged();
    }
}

void MainView::undo()
{
    processor.history().undo();
    syncKit();
}

void MainView::redo()
{
    processor.history().redo();
    syncKit();
}

bool MainView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey && aboutOverlay.isVisible())
    {
        aboutOverlay.setVisible (false);
        return true;
    }
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown())
        return false;
    if (juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode())) == 'f')
    {
        openPresetSearch ({});
        return true;
    }
    const int code = juce::CharacterFunctions::toLowerCase (static_cast<juce::juce_wchar> (key.getKeyCode()));
    if (code == 'z' && ! mods.isShiftDown())
        undo();
    else if ((code == 'z' && mods.isShiftDown()) || code == 'y')
        redo();
    else
        return false;
    return true;
}

// Typing a name while the preset box has the focus searches the presets; other
// keys (and every key elsewhere) stay the host's.
bool MainView::PresetTypeAhead::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    const auto mods = key.getModifiers();
    const auto character = key.getTextCharacter();
    if (mods.isCommandDown() || mods.isAltDown() || character <= ' ' || character == 127)
        return false;
    view.typeIntoPresetSearch (juce::String::charToString (character));
    return true;
}
