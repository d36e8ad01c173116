#pragma once

#include "ViewContext.h"

namespace kavorex
{
// The dialogs and file choosers of presets and banks: save and rename a
// preset, a new bank, import and export a bank.
class PresetDialogs
{
public:
    explicit PresetDialogs (ViewContext context) : view (std::move (context)) {}

    void showSaveDialog (bool rename);
    void finishSaveDialog (bool rename, const juce::String& name, const juce::String& category);
    void showNewBankDialog();
    void showImportChooser();
    void showExportChooser();
    // What the choosers do with the picked file, apart so that it can be driven without a chooser.
    void importChosenFile (const juce::File& file);
    void exportChosenFile (const juce::File& file);

private:
    ViewContext view;
};
} // namespace kavorex
