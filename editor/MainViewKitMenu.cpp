// The preset bar's kit menu: kit mode, the factory kits and the user's kit
// files, and the dialogs that save, import and export them.

#include "MainView.h"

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
    const auto legal = juce::File::createLegalFileName (name).trim();
    return KavorexProcessor::kitsFolder().getNonexistentChildFile (legal.isEmpty() ? "Kit" : legal, kKitFileExtension,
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
    const auto& name = processor.kit().kitName();
    if (name.isEmpty())
        return {};
    for (const auto& file : userKitFiles())
        if (file.getFileNameWithoutExtension() == juce::File::createLegalFileName (name))
            return file;
    return {};
}

juce::PopupMenu MainView::buildKitMenu()
{
    const bool kitOn = processor.kit().kitMode();
    const auto current = currentUserKitFile();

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
                      kitOn && processor.kit().kitName() == kFactoryKits[i].name);
    menu.addSectionHeader ("MY KITS");
    const auto files = userKitFiles();
    if (files.isEmpty())
        menu.addItem (-1, "(none saved yet)", false);
    for (int i = 0; i < files.size(); ++i)
        menu.addItem (firstUserKitItem + i, files[i].getFileNameWithoutExtension(), true, kitOn && files[i] == current);
    menu.addSectionHeader ("KIT FILE");
    menu.addItem (saveKitItem, "Save Kit (overwrite)", current.existsAsFile());
    menu.addItem (saveKitAsItem, "Save Kit As...");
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
                history.setEditName (processor.kit().kitMode() ? "Kit Mode On" : "Kit Mode Off");
                break;
            case separateOutputsItem:
                processor.kit().setSeparateOutputs (! processor.kit().separateOutputs());
                break;
            case saveKitItem:
                if (! processor.saveKitFile (currentUserKitFile()))
                    showWarning ("Could not write the kit file.");
                break;
            case saveKitAsItem: showSaveKitDialog(); break;
            case deleteKitItem:
                confirmDeletion ("the kit \"" + processor.kit().kitName() + "\"",
                                 [this, file = currentUserKitFile()] (bool forGood) {
                                     if (! (forGood ? file.deleteFile() : file.moveToTrash()) || file.exists())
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
        showWarning ("This kit file cannot be loaded: " + error);
    syncKit();
}

void MainView::showSaveKitDialog()
{
    const auto& name = processor.kit().kitName();
    auto* dialog = new juce::AlertWindow ("SAVE KIT", "The kit will be stored in your Kits folder.",
                                          juce::MessageBoxIconType::NoIcon, this);
    dialog->addTextEditor ("name", name.isNotEmpty() ? name : juce::String ("My Kit"), "Name:");
    dialog->addButton ("SAVE", 1, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    juce::Component::SafePointer<MainView> safe (this);
    openDialog (dialog, [safe, dialog] (int result) {
        if (safe != nullptr && result == 1)
            safe->finishSaveKitDialog (dialog->getTextEditorContents ("name").trim());
    });
}

void MainView::finishSaveKitDialog (const juce::String& name)
{
    if (name.isEmpty())
        return;
    // A kit of the same name is kept: the new one takes a free file name.
    processor.kit().setKitName (name);
    if (! processor.saveKitFile (freeKitFile (name)))
        showWarning ("Could not write the kit file.");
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
        showWarning ("This is not a Kavorex kit: " + error);
        return;
    }
    if (kit->name.isEmpty())
        kit->name = file.getFileNameWithoutExtension();
    const EditHistory::ScopedEdit edit (processor.history(), "Import Kit " + kit->name);
    processor.loadKit (*kit);
    if (! KavorexProcessor::kitsFolder().createDirectory() || ! processor.saveKitFile (freeKitFile (kit->name)))
        showWarning ("The kit is loaded, but it could not be stored in the Kits folder.");
    syncKit();
}

void MainView::showExportKitChooser()
{
    const auto& name = processor.kit().kitName();
    const auto suggested =
        juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
            .getChildFile (juce::File::createLegalFileName (name.isNotEmpty() ? name : "Kit") + kKitFileExtension);
    chooseFile ("Export Kavorex kit", suggested, juce::String ("*") + kKitFileExtension, true,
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
