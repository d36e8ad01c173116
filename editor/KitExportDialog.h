#pragma once

#include "ViewContext.h"
#include "../render/KitExportJob.h"

namespace kavorex
{

// KIT > Export Samples...: asks for a format and a folder, exports the kit's
// pads there on a thread of its own behind a progress bar with a cancel
// button, and then says where the files are.
class KitExportDialog : private juce::Timer
{
public:
    explicit KitExportDialog (ViewContext& context) : view (context) {}
    ~KitExportDialog() override;

    // The format dialog, then the folder chooser.
    void show();
    // Starts the export into `folder` with the progress dialog; what the folder chooser leads to.
    void start (KitExportFormat format, const juce::File& folder);

    static constexpr const char* kFormatNames[] = { "SFZ and WAV files (any sampler)", "Hydrogen drumkit" };

    bool isExporting() const noexcept { return job.isRunning(); }
    const KitExportJob& exportJob() const noexcept { return job; }
    // The progress the open dialog's bar shows (0..1).
    double shownProgress() const noexcept { return barProgress; }
    // What the latest export's closing message said.
    const juce::String& lastReport() const noexcept { return report; }

private:
    void timerCallback() override;
    void finished (KitExportResult result, const juce::StringArray& written, const juce::String& error);

    ViewContext& view;
    KitExportJob job;
    double barProgress = 0.0; // what the progress dialog's bar reads
    juce::String report;
    juce::Component::SafePointer<juce::AlertWindow> progressDialog;
};
} // namespace kavorex
