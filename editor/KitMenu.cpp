// The preset bar's kit menu: kit mode, the factory kits and the user's kit
// files, and the dialogs that save, import and export them.

#include "KitMenu.h"

#include "../io/NameText.h"
#include "../io/Trash.h"
#include "../plugin/KavorexProcessor.h"
#include "../presets/FactoryKits.h"

namespace kavorex
{
namespace
{
enum KitMenuItem
{
    kitModeItem = 1,
    saveKitItem,
    saveKitAsItem,
    deleteKitItem,
    renameKitItem,
    importKitItem,
    exportKitItem,
    exportSamplesItem,
    openKitsFolderItem,
    separateOutputsItem,
    firstFactoryKitItem = 100,
    firstUserKitItem = 1000,
};

// A file for a kit of this name that does not exist yet.
juce::File freeKitFile (const juce::String& name)
{
    return KavorexProcessor::kitsFolder().getNonexistentChildFile (safeFileName (name, "Kit"), kKitFileExtension,
                                                                   false);
}
} // namespace

juce::Array<juce::File> KitMenu::userKitFiles()
{
    auto files = KavorexProcessor::kitsFolder().findChildFiles (juce::File::findFiles, false,
                                                                juce::String ("*") + kKitFileExtension);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });
    return files;
}

juce::File KitMenu::currentUserKitFile() const
{
    if (const auto origin = view.processor.kitOrigin())
        return origin->file.existsAsFile() ? origin->file : juce::File();
    // Where the kit came from is not known: its name tells.
    const auto& name = view.processor.kit().kitName();
    if (name.isEmpty())
        return {};
    for (const auto& file : userKitFiles())
        if (file.getFileNameWithoutExtension() == safeFileName (name, "Kit"))
            return file;
    return {};
}

int KitMenu::currentFactoryKit() const
{
    if (const auto origin = view.processor.kitOrigin())
        return origin->factoryKit;
    // Unknown: a kit named as a factory kit is that kit, unless a file of the user's has its name.
    return currentUserKitFile().existsAsFile() ? -1 : findFactoryKit (view.processor.kit().kitName());
}

juce::String KitMenu::shownKitName() const
{
    const auto& name = view.processor.kit().kitName();
    return name.isNotEmpty() ? name : juce::String (kUnnamedKit);
}

juce::PopupMenu KitMenu::build() const
{
    const bool kitOn = view.processor.kit().kitMode();
    const auto current = currentUserKitFile();
    const int factory = currentFactoryKit();

    auto menu = view.menus.create();
    menu.addItem (kitModeItem, "Kit Mode (16 pads)", true, kitOn);
    // Only where the host cannot say which outputs it takes; elsewhere its own bus switches say it.
    if (view.processor.hasSeparateOutputsSetting())
        menu.addItem (separateOutputsItem, "Separate outputs", true, view.processor.kit().separateOutputs());
    menu.addSectionHeader ("FACTORY KITS");
    for (int i = 0; i < kNumFactoryKits; ++i)
        menu.addItem (firstFactoryKitItem + i,
                      juce::String (kFactoryKits[i].name) + "   (" + kFactoryKits[i].style + ")", true,
                      kitOn && factory == i);
    menu.addSectionHeader ("MY KITS");
    const auto files = userKitFiles();
    if (files.isEmpty())
        menu.addItem (-1, "(none saved yet)", false);
    for (int i = 0; i < files.size(); ++i)
        menu.addItem (firstUserKitItem + i, files[i].getFileNameWithoutExtension(), true, kitOn && files[i] == current);
    menu.addSectionHeader ("KIT FILE");
    menu.addItem (saveKitItem, "Save Kit (overwrite)", current.existsAsFile());
    menu.addItem (saveKitAsItem, "Save Kit As...");
    menu.addItem (renameKitItem, "Rename Kit...", kitOn);
    menu.addItem (deleteKitItem, "Delete Kit", current.existsAsFile());
    menu.addItem (importKitItem, "Import Kit...");
    menu.addItem (exportKitItem, "Export Kit...");
    menu.addItem (exportSamplesItem, "Export Samples...", kitOn && ! samples.isExporting());
    menu.addSeparator();
    menu.addItem (openKitsFolderItem, "Open Kits Folder");
    return menu;
}

void KitMenu::show (juce::Component& button)
{
    view.menus.show (build(), button, [this] (int result) { handle (result); });
}

void KitMenu::handle (int result)
{
    // Loads and the mode switch are undo steps; the file operations change no sound.
    auto& history = view.processor.history();
    const EditHistory::ScopedEdit edit (history, "Kit");
    if (result >= firstUserKitItem)
    {
        const auto files = userKitFiles();
        if (result - firstUserKitItem < files.size())
            loadUserKit (files[result - firstUserKitItem]);
    }
    else if (result >= firstFactoryKitItem)
    {
        view.processor.loadFactoryKit (result - firstFactoryKitItem);
        history.setEditName ("Load Kit " + view.processor.kit().kitName());
    }
    else
        switch (result)
        {
            case kitModeItem:
                view.processor.setKitMode (! view.processor.kit().kitMode());
                history.setEditName (view.processor.kit().kitMode() ? "Turn Kit Mode On" : "Turn Kit Mode Off");
                break;
            case separateOutputsItem:
                view.processor.kit().setSeparateOutputs (! view.processor.kit().separateOutputs());
                break;
            case saveKitItem:
                if (! view.processor.saveKitFile (currentUserKitFile()))
                    ViewDialogs::showWarning ("Could not write the kit file.");
                break;
            case saveKitAsItem: showSaveDialog(); break;
            case renameKitItem: showRenameDialog(); break;
            case deleteKitItem:
                view.dialogs.confirmDeletion ("the kit \"" + view.processor.kit().kitName() + "\"",
                                              [this, file = currentUserKitFile()] (bool forGood) {
                                                  if (! (forGood ? file.deleteFile() : moveFileToTrash (file))
                                                      || file.exists())
                                                      return false;
                                                  view.processor.kit().setKitName ({});
                                                  return true;
                                              });
                break;
            case importKitItem: showImportChooser(); break;
            case exportKitItem: showExportChooser(); break;
            case exportSamplesItem: samples.show(); break;
            case openKitsFolderItem:
                KavorexProcessor::kitsFolder().createDirectory();
                KavorexProcessor::kitsFolder().startAsProcess();
                break;
            default: break;
        }
    view.syncKit();
}

void KitMenu::loadUserKit (const juce::File& file)
{
    const EditHistory::ScopedEdit edit (view.processor.history(), "Load Kit " + file.getFileNameWithoutExtension());
    juce::String error;
    if (! view.processor.loadKitFile (file, error))
        showDamagedKit (file, error);
    view.syncKit();
}

// In the view's own dialog, naming the file, as every other message about a kit file.
void KitMenu::showDamagedKit (const juce::File& file, const juce::String& error)
{
    view.dialogs.showMessage ("KIT NOT LOADED", "The kit file \"" + file.getFileName() + "\" cannot be loaded: " + error
                                                    + ". Nothing was changed.");
}

void KitMenu::showSaveDialog()
{
    auto* dialog = new juce::AlertWindow ("SAVE KIT",
                                          "The kit will be stored in your Kits folder. Its name may have "
                                              + ViewDialogs::upToCharacters (kMaxPadNameLength) + ".",
                                          juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    ViewDialogs::addNameField (*dialog, shownKitName(), kMaxPadNameLength);
    dialog->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    view.dialogs.openDialog (dialog, [this, dialog] (int result) {
        if (result == 1)
            finishSaveDialog (cleanName (dialog->getTextEditorContents ("name")));
    });
}

void KitMenu::finishSaveDialog (const juce::String& name)
{
    if (name.isEmpty())
        return;
    // A kit of the same name is kept: the new one takes a free file name.
    view.processor.kit().setKitName (name);
    const auto file = freeKitFile (name);
    if (view.processor.saveKitFile (file))
        view.processor.setKitOrigin ({ -1, file });
    else
        ViewDialogs::showWarning ("Could not write the kit file.");
    view.syncKit();
}

// A new name for the loaded kit: what the view shows, the project keeps and the
// next save or export writes. Its file, if it has one, keeps its name until the
// kit is saved again.
void KitMenu::showRenameDialog()
{
    auto* dialog = new juce::AlertWindow (
        "RENAME KIT", "New name of the kit (" + ViewDialogs::upToCharacters (kMaxPadNameLength) + "):",
        juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    ViewDialogs::addNameField (*dialog, shownKitName(), kMaxPadNameLength);
    dialog->addButton ("RENAME", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    view.dialogs.openDialog (dialog, [this, dialog] (int result) {
        if (result == 1)
            finishRenameDialog (dialog->getTextEditorContents ("name").trim());
    });
}

void KitMenu::finishRenameDialog (const juce::String& name)
{
    if (name.isEmpty() || name == view.processor.kit().kitName())
        return;
    {
        const EditHistory::ScopedEdit edit (view.processor.history(), "Rename Kit");
        view.processor.kit().setKitName (name);
    }
    // Renamed, it is a kit of its own until it is saved: no other kit of that name is ticked or overwritten.
    view.processor.setKitOrigin ({});
    view.syncKit();
}

void KitMenu::showImportChooser()
{
    view.dialogs.chooseFile ("Import Kavorex kit", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                             juce::String ("*") + kKitFileExtension, false,
                             [this] (const juce::File& file) { importKitFile (file); });
}

// An imported kit is read whole first: a damaged file changes nothing and is not copied.
void KitMenu::importKitFile (const juce::File& file)
{
    juce::String error;
    auto kit = readKitFile (file, error);
    if (! kit)
    {
        showDamagedKit (file, error);
        return;
    }
    if (kit->name.isEmpty())
        kit->name = file.getFileNameWithoutExtension();
    const EditHistory::ScopedEdit edit (view.processor.history(), "Import Kit " + kit->name);
    view.processor.loadKit (*kit);
    const auto copy = freeKitFile (kit->name);
    if (KavorexProcessor::kitsFolder().createDirectory() && view.processor.saveKitFile (copy))
        view.processor.setKitOrigin ({ -1, copy });
    else
        ViewDialogs::showWarning ("The kit is loaded, but it could not be stored in the Kits folder.");
    view.syncKit();
}

juce::File KitMenu::suggestedKitExport() const
{
    // The kit's name as the view shows it, made a file name that stays in its folder.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (safeFileName (shownKitName(), kUnnamedKit) + kKitFileExtension);
}

void KitMenu::showExportChooser()
{
    view.dialogs.chooseFile ("Export Kavorex kit", suggestedKitExport(), juce::String ("*") + kKitFileExtension, true,
                             [this] (const juce::File& file) { exportKitFile (file); });
}

void KitMenu::exportKitFile (const juce::File& file)
{
    // Exporting writes a copy: the kit keeps its name and its place in the Kits folder.
    const auto name = view.processor.kit().kitName();
    const bool written = view.processor.saveKitFile (file.withFileExtension (kKitFileExtension));
    view.processor.kit().setKitName (name);
    if (! written)
        ViewDialogs::showWarning ("Could not write the kit file.");
}
} // namespace kavorex
