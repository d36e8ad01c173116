#include "KitExportDialog.h"

#include "../plugin/KavorexProcessor.h"

namespace kavorex
{

namespace
{
constexpr int kStartResult = 1;
constexpr int kCancelResult = 0;
constexpr int kFinishedResult = 2; // the export closed its own progress dialog
} // namespace

KitExportDialog::~KitExportDialog()
{
    stopTimer();
}

void KitExportDialog::show()
{
    auto* dialog = new juce::AlertWindow ("EXPORT SAMPLES",
                                          "Each pad's hit at five velocities, rendered dry, and a file that maps "
                                          "them to the pads' notes. Choose the format, then the folder.",
                                          juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    dialog->addComboBox ("format", { kFormatNames[0], kFormatNames[1] }, "Format:");
    dialog->addButton ("CHOOSE FOLDER...", kStartResult, juce::KeyPress (juce::KeyPress::returnKey));
    dialog->addButton ("CANCEL", kCancelResult, juce::KeyPress (juce::KeyPress::escapeKey));
    view.dialogs.openDialog (dialog, [this, dialog] (int result) {
        if (result != kStartResult)
            return;
        const auto format = dialog->getComboBoxComponent ("format")->getSelectedItemIndex() == 1
                                ? KitExportFormat::HydrogenDrumkit
                                : KitExportFormat::Sfz;
        view.dialogs.chooseFolder ("Export the kit's samples into",
                                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                                   [this, format] (const juce::File& folder) { start (format, folder); });
    });
}

void KitExportDialog::start (KitExportFormat format, const juce::File& folder)
{
    if (job.isRunning())
        return;
    juce::MemoryBlock state;
    view.processor.getStateInformation (state);
    const double hostRate = view.processor.getSampleRate();
    const int rate = hostRate >= 8000.0 && hostRate <= 384000.0 ? juce::roundToInt (hostRate) : 48000;
    if (! job.start (state, format, folder, rate,
                     [this] (KitExportResult result, const juce::StringArray& written, const juce::String& error) {
                         finished (result, written, error);
                     }))
        return;

    barProgress = 0.0;
    auto* dialog =
        new juce::AlertWindow ("EXPORTING SAMPLES", "Rendering every pad into \"" + folder.getFullPathName() + "\".",
                               juce::MessageBoxIconType::NoIcon, &view.dialogs.owner());
    dialog->addProgressBarComponent (barProgress);
    dialog->addButton ("CANCEL", kCancelResult, juce::KeyPress (juce::KeyPress::escapeKey));
    progressDialog = dialog;
    view.dialogs.openDialog (dialog, [this] (int result) {
        if (result == kCancelResult)
            job.cancel();
    });
    // The bar repaints itself; this only brings it the job's progress.
    startTimerHz (15);
}

void KitExportDialog::timerCallback()
{
    barProgress = job.progress();
}

void KitExportDialog::finished (KitExportResult result, const juce::StringArray& written, const juce::String& error)
{
    stopTimer();
    barProgress = 1.0;
    if (progressDialog != nullptr)
        progressDialog->exitModalState (kFinishedResult);
    switch (result)
    {
        case KitExportResult::Done:
            report = "Written to:\n" + written.joinIntoString ("\n");
            view.dialogs.showMessage ("SAMPLES EXPORTED", report);
            break;
        case KitExportResult::Failed:
            report = "The samples could not be exported: " + error + ". Nothing was written.";
            view.dialogs.showMessage ("EXPORT FAILED", report);
            break;
        case KitExportResult::Cancelled: report = {}; break; // the user asked for it: nothing was written
    }
}
} // namespace kavorex
