#pragma once

#include "KitExportDialog.h"
#include "ViewContext.h"

namespace kavorex
{
// The preset bar's kit menu: kit mode, the factory kits and the user's kit
// files, and the dialogs that save, rename, import and export them.
class KitMenu
{
public:
    explicit KitMenu (ViewContext context) : view (std::move (context)) {}

    juce::PopupMenu build() const;
    void show (juce::Component& button);
    void handle (int result);

    void showSaveDialog();
    void finishSaveDialog (const juce::String& name);
    void showRenameDialog();
    void finishRenameDialog (const juce::String& name);
    void importKitFile (const juce::File& file);
    void exportKitFile (const juce::File& file);
    // KIT > Export Samples...: the kit's hits as SFZ and WAVs or as a Hydrogen drumkit.
    KitExportDialog& sampleExport() noexcept { return samples; }

    // The kit files of the Kits folder, by name; the one holding the current kit, if any.
    static juce::Array<juce::File> userKitFiles();
    juce::File currentUserKitFile() const;
    // The factory kit the loaded kit is (kFactoryKits index), or -1.
    int currentFactoryKit() const;
    // The kit's name, or what a kit without one is called.
    static constexpr const char* kUnnamedKit = "My Kit";
    juce::String shownKitName() const;
    juce::File suggestedKitExport() const;

private:
    void loadUserKit (const juce::File& file);
    void showDamagedKit (const juce::File& file, const juce::String& error);
    void showImportChooser();
    void showExportChooser();

    ViewContext view;
    KitExportDialog samples { view };
};
} // namespace kavorex
