// The preset bar's kit menu: kit mode, the factory kits and the user's kit
// files, and the dialogs that save, import and export them.

#include "MainView.h"

#include "../io/NameText.h"
#include "../io/Trash.h"
#include "../plugin/KavorexProcessor.h"
#include "../presets/FactoryKits.h"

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

juce::Array<juce::File> MainView::userKitFiles()
{
    auto files = KavorexProcessor::kitsFolder().findChildFiles (juce::File::findFiles, false,
                                                                juce::String ("*") + kKitFileExtension);
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFileName().compareNatural (b.getFileName()) < 0;
    });
    return files;
}

juce::File MainView::currentUserKitFile() const
{
    if (const auto origin = processor.kitOrigin())
        return origin->file.existsAsFile() ? origin->file : juce::File();
    // Where the kit came from is not known: its name tells.
    const auto& name = processor.kit().kitName();
    if (name.isEmpty())
        return {};
    for (const auto& file : userKitFiles())
        if (file.getFileNameWithoutExtension() == safeFileName (name, "Kit"))
            return file;
    return {};
}

int MainView::currentFactoryKit() const
{
    if (const auto origin = processor.kitOrigin())
        return origin->factoryKit;
    // Unknown: a kit named as a factory kit is that kit, unless a file of the user's has its name.
    return currentUserKitFile().existsAsFile() ? -1 : findFactoryKit (processor.kit().kitName());
}

juce::String MainView::shownKitName() const
{
    const auto& name = processor.kit().kitName();
    return name.isNotEmpty() ? name : juce::String (kUnnamedKit);
}

juce::PopupMenu MainView::buildKitMenu()
{
    const bool kitOn = processor.kit().kitMode();
    const auto current = currentUserKitFile();
    const int factory = currentFactoryKit();

    juce::PopupMenu menu;
    menu.setLookAndFeel (activeLook);
    menu.addItem (kitModeItem, "Kit Mode (16 pads)", true, kitOn);
    // Only where the host cannot say which outputs it takes; elsewhere its own bus switches say it.
    if (processor.hasSeparateOutputsSetting())
        menu.addItem (separateOutputsItem, "Separate outputs", true, processor.kit().separateOutputs());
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
    menu.addSeparator();
    menu.addItem (openKitsFolderItem, "Open Kits Folder");
    return menu;
}

void MainView::showKitMenu()
{
    showMenuFor (buildKitMenu(), kitButton, [this] (int result) { handleKitMenuResult (result); });
}

void MainView::handleKitMenuResult (int result)
{
    // Loads and the mode switch are undo steps; the file operations change no sound.
    auto& history = processor.history();
    const EditHistory::ScopedEdit edit (history, "Kit");
    if (result >= firstUserKitItem)
    {
        const auto files = userKitFiles();
        if (result - firstUserKitItem < files.size())
            loadUserKit (files[result - firstUserKitItem]);
    }
    else if (result >= firstFactoryKitItem)
    {
        processor.loadFactoryKit (result - firstFactoryKitItem);
        history.setEditName ("Load Kit " + processor.kit().kitName());
    }
    else
        switch (result)
        {
            case kitModeItem:
                processor.setKitMode (! processor.kit().kitMode());
                history.setEditName (processor.kit().kitMode() ? "Turn Kit Mode On" : "Turn Kit Mode Off");
                break;
            case separateOutputsItem:
                processor.kit().setSeparateOutputs (! processor.kit().separateOutputs());
                break;
            case saveKitItem:
                if (! processor.saveKitFile (currentUserKitFile()))
                    showWarning ("Could not write the kit file.");
                break;
            case saveKitAsItem: showSaveKitDialog(); break;
            case renameKitItem: showRenameKitDialog(); break;
            case deleteKitItem:
                confirmDeletion ("the kit \"" + processor.kit().kitName() + "\"",
                                 [this, file = currentUserKitFile()] (bool forGood) {
                                     if (! (forGood ? file.deleteFile() : moveFileToTrash (file)) || file.exists())
                                         return false;
                                     processor.kit().setKitName ({});
                                     return true;
                                 });
                break;
            case importKitItem: showImportKitChooser(); break;
            case exportKitItem: showExportKitChooser(); break;
            case openKitsFolderItem:
                KavorexProcessor::kitsFolder().createDirectory();
                KavorexProcessor::kitsFolder().startAsProcess();
                break;
            default: break;
        }
    syncKit();
}

void MainView::loadUserKit (const juce::File& file)
{
    const EditHistory::ScopedEdit edit (processor.history(), "Load Kit " + file.getFileNameWithoutExtension());
    juce::String error;
    if (! processor.loadKitFile (file, error))
        showDamagedKit (file, error);
    syncKit();
}

// In the view's own dialog, naming the file, as every other message about a kit file.
void MainView::showDamagedKit (const juce::File& file, const juce::String& error)
{
    showMessage ("KIT NOT LOADED",
                 "The kit file \"" + file.getFileName() + "\" cannot be loaded: " + error + ". Nothing was changed.");
}

void MainView::showSaveKitDialog()
{
    auto* dialog = new juce::AlertWindow ("SAVE KIT",
                                          "The kit will be stored in your Kits folder. Its name may have "
                                              + upToCharacters (kMaxPadNameLength) + ".",
                                          juce::MessageBoxIconType::NoIcon, this);
    addNameField (*dialog, shownKitName(), kMaxPadNameLength);
    dialog->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog] (int result) {
        if (safe != nullptr && result == 1)
            safe->finishSaveKitDialog (cleanName (dialog->getTextEditorContents ("name")));
    });
}

void MainView::finishSaveKitDialog (const juce::String& name)
{
    if (name.isEmpty())
        return;
    // A kit of the same name is kept: the new one takes a free file name.
    processor.kit().setKitName (name);
    const auto file = freeKitFile (name);
    if (processor.saveKitFile (file))
        processor.setKitOrigin ({ -1, file });
    else
        showWarning ("Could not write the kit file.");
    syncKit();
}

// A new name for the loaded kit: what the view shows, the project keeps and the
// next save or export writes. Its file, if it has one, keeps its name until the
// kit is saved again.
void MainView::showRenameKitDialog()
{
    auto* dialog = new juce::AlertWindow (
        "RENAME KIT",
        "New name of the kit (" + upToCharacters (kMaxPadNameLength) + "):", juce::MessageBoxIconType::NoIcon, this);
    addNameField (*dialog, shownKitName(), kMaxPadNameLength);
    dialog->addButton ("RENAME", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog] (int result) {
        if (safe != nullptr && result == 1)
            safe->finishRenameKitDialog (dialog->getTextEditorContents ("name").trim());
    });
}

void MainView::finishRenameKitDialog (const juce::String& name)
{
    if (name.isEmpty() || name == processor.kit().kitName())
        return;
    {
        const EditHistory::ScopedEdit edit (processor.history(), "Rename Kit");
        processor.kit().setKitName (name);
    }
    // Renamed, it is a kit of its own until it is saved: no other kit of that name is ticked or overwritten.
    processor.setKitOrigin ({});
    syncKit();
}

void MainView::showImportKitChooser()
{
    chooseFile ("Import Kavorex kit", juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                juce::String ("*") + kKitFileExtension, false,
                [this] (const juce::File& file) { importKitFile (file); });
}

// An imported kit is read whole first: a damaged file changes nothing and is not copied.
void MainView::importKitFile (const juce::File& file)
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
    const EditHistory::ScopedEdit edit (processor.history(), "Import Kit " + kit->name);
    processor.loadKit (*kit);
    const auto copy = freeKitFile (kit->name);
    if (KavorexProcessor::kitsFolder().createDirectory() && processor.saveKitFile (copy))
        processor.setKitOrigin ({ -1, copy });
    else
        showWarning ("The kit is loaded, but it could not be stored in the Kits folder.");
    syncKit();
}

juce::File MainView::suggestedKitExport() const
{
    // The kit's name as the view shows it, made a file name that stays in its folder.
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (safeFileName (shownKitName(), kUnnamedKit) + kKitFileExtension);
}

void MainView::showExportKitChooser()
{
    chooseFile ("Export Kavorex kit", suggestedKitExport(), juce::String ("*") + kKitFileExtension, true,
                [this] (const juce::File& file) { exportKitFile (file); });
}

void MainView::exportKitFile (const juce::File& file)
{
    // Exporting writes a copy: the kit keeps its name and its place in the Kits folder.
    const auto name = processor.kit().kitName();
    const bool written = processor.saveKitFile (file.withFileExtension (kKitFileExtension));
    processor.kit().setKitName (name);
    if (! written)
        showWarning ("Could not write the kit file.");
}
