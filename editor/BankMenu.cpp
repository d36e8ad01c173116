// The bank menu's items. Its new sounds: Randomize the current category,
// another category (by its place in the list), Vary by an amount.

#include "BankMenu.h"

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{
namespace
{
enum BankMenuItem
{
    savePresetItem = 1,
    saveAsItem,
    renamePresetItem,
    deletePresetItem,
    newBankItem,
    importBankItem,
    exportBankItem,
    deleteBankItem,
    initPresetItem,
    openFolderItem,
    rescanItem,
    favouriteItem,
    randomizeItem,
    firstRandomizeCategoryItem = 20,
    firstVaryItem = 30, // + the amount
};
} // namespace

juce::PopupMenu BankMenu::build() const
{
    const auto& manager = view.processor.presets();
    const bool userBank = ! manager.currentBankRef().readOnly;
    const bool presetEditable = manager.currentPreset() >= 0 && userBank;

    auto menu = view.menus.create();
    menu.addSectionHeader ("PRESET");
    menu.addItem (savePresetItem, "Save (overwrite)", presetEditable);
    menu.addItem (saveAsItem, "Save As...");
    menu.addItem (renamePresetItem, "Rename / Category...", presetEditable);
    menu.addItem (deletePresetItem, "Delete Preset", presetEditable);
    menu.addItem (initPresetItem, "Init Preset");
    menu.addItem (randomizeItem, "Randomize " + view.processor.soundCategory());
    juce::PopupMenu categories;
    const auto names = PresetManager::getCategories();
    for (int i = 0; i < names.size(); ++i)
        categories.addItem (firstRandomizeCategoryItem + i, names[i]);
    menu.addSubMenu ("Randomize Category", categories);
    juce::PopupMenu amounts;
    amounts.addItem (firstVaryItem, "Small");
    amounts.addItem (firstVaryItem + 1, "Medium");
    amounts.addItem (firstVaryItem + 2, "Large");
    menu.addSubMenu ("Vary", amounts);
    const int soundPreset = view.processor.soundPreset();
    const bool starred = manager.isFavourite (soundPreset);
    menu.addItem (favouriteItem, starred ? "Remove from Favourites" : "Add to Favourites", soundPreset >= 0);
    menu.addSectionHeader ("BANK");
    menu.addItem (newBankItem, "New Bank...");
    menu.addItem (importBankItem, "Import Bank...");
    menu.addItem (exportBankItem, "Export Bank...");
    menu.addItem (deleteBankItem, "Delete Bank", userBank);
    menu.addSeparator();
    menu.addItem (openFolderItem, "Open Bank Folder");
    menu.addItem (rescanItem, "Rescan Banks");
    return menu;
}

void BankMenu::show (juce::Component& button)
{
    view.menus.show (build(), button, [this] (int result) { handle (result); });
}

void BankMenu::handle (int result)
{
    auto& manager = view.processor.presets();
    switch (result)
    {
        case savePresetItem: manager.savePreset(); break;
        case saveAsItem: presetDialogs.showSaveDialog (false); break;
        case renamePresetItem: presetDialogs.showSaveDialog (true); break;
        case deletePresetItem:
            view.dialogs.confirmDeletion ("the preset \"" + manager.getCurrentPresetName() + "\" from the bank \""
                                              + manager.currentBankRef().name + "\"",
                                          [this] (bool) {
                                              view.processor.presets().deletePreset();
                                              return true;
                                          });
            break;
        case newBankItem: presetDialogs.showNewBankDialog(); break;
        case importBankItem: presetDialogs.showImportChooser(); break;
        case exportBankItem: presetDialogs.showExportChooser(); break;
        case deleteBankItem:
            view.dialogs.confirmDeletion (
                "the bank \"" + manager.currentBankRef().name + "\" and its "
                    + juce::String (manager.currentBankRef().presets.size()) + " presets",
                [this] (bool forGood) { return view.processor.presets().deleteBank (forGood); });
            break;
        case initPresetItem:
        {
            const EditHistory::ScopedEdit edit (view.processor.history(),
                                                EditHistory::stepName ("Init Preset", manager.soundTarget()));
            manager.initPreset();
            break;
        }
        case randomizeItem:
            view.processor.randomizeSound (view.processor.soundCategory(), juce::Random::getSystemRandom().nextInt64());
            break;
        case openFolderItem: PresetManager::getDataFolder().startAsProcess(); break;
        case favouriteItem:
        {
            const int preset = view.processor.soundPreset();
            manager.setFavourite (preset, ! manager.isFavourite (preset));
            break;
        }
        case rescanItem: manager.rescanBanks(); break;
        default:
        {
            const auto seed = juce::Random::getSystemRandom().nextInt64();
            const auto categories = PresetManager::getCategories();
            if (result >= firstRandomizeCategoryItem && result < firstRandomizeCategoryItem + categories.size())
                view.processor.randomizeSound (categories[result - firstRandomizeCategoryItem], seed);
            else if (result >= firstVaryItem && result <= firstVaryItem + 2)
                view.processor.varySound (static_cast<VaryAmount> (result - firstVaryItem), seed);
            break;
        }
    }
}
} // namespace kavorex
