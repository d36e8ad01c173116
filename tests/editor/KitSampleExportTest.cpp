// KIT > Export Samples...: the format dialog, an export that finishes into the
// folder asked for while the message thread keeps running, and a cancel that
// leaves nothing behind.

#include "MainViewTestSupport.h"
#include "presets/FactoryKits.h"

#include <gtest/gtest.h>

#include <set>

namespace kavorex
{

namespace
{
// A fresh folder to export into, outliving the view whose export writes there.
struct ExportFolder
{
    ExportFolder() { folder.createDirectory(); }
    ~ExportFolder() { folder.deleteRecursively(); }
    juce::File folder = juce::File::createTempFile ("kavorex-sample-export");
};

struct ExportView : ExportFolder, ViewFixture
{
    ExportView() : ViewFixture (Skin::Modern)
    {
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
        processor.loadFactoryKit (0);
        view.syncKit();
    }

    KitExportDialog& samples() { return view.kitMenu.sampleExport(); }

    // Runs the message loop as the application would while the export runs,
    // noting every progress the dialog's bar shows; gives up after two minutes.
    std::set<double> pumpUntilDone()
    {
        std::set<double> shown;
        const auto giveUp = juce::Time::getMillisecondCounter() + 120000;
        while (samples().isExporting() && juce::Time::getMillisecondCounter() < giveUp)
        {
            deliverPostedMessages();
            if (samples().isExporting())
                shown.insert (samples().shownProgress());
            juce::Thread::sleep (2);
        }
        deliverPostedMessages();
        return shown;
    }

    juce::AlertWindow* dialogTitled (const juce::String& title)
    {
        for (auto* dialog : view.dialogs.openDialogs())
            if (dialog->getName() == title)
                return dialog;
        return nullptr;
    }
};
} // namespace

TEST (KitSampleExport, TheMenuItemOpensTheFormatDialog)
{
    ExportView f;
    const auto item = itemStartingWith (f.view.kitMenu.build(), "Export Samples...");
    ASSERT_NE (item, 0);
    f.processor.setKitMode (false);
    EXPECT_FALSE (findItem (f.view.kitMenu.build(), "Export Samples...")->isEnabled) << "a sound alone is no kit";
    f.processor.setKitMode (true);
    f.view.kitMenu.handle (item);
    auto* dialog = f.dialogTitled ("EXPORT SAMPLES");
    ASSERT_NE (dialog, nullptr);
    auto* format = dialog->getComboBoxComponent ("format");
    ASSERT_NE (format, nullptr);
    EXPECT_EQ (format->getNumItems(), 2);
    EXPECT_EQ (format->getItemText (0), KitExportDialog::kFormatNames[0]);
    EXPECT_EQ (format->getItemText (1), KitExportDialog::kFormatNames[1]);
    EXPECT_EQ (&dialog->getLookAndFeel(), &f.view.getLookAndFeel()) << "drawn in the view's skin";
    dialog->exitModalState (0);
    deliverPostedMessages();
}

TEST (KitSampleExport, AFinishedHydrogenExportSaysWhereItWroteAndTheViewKeptRunning)
{
    ExportView f;
    f.samples().start (KitExportFormat::HydrogenDrumkit, f.folder);
    ASSERT_TRUE (f.samples().isExporting());
    auto* progress = f.dialogTitled ("EXPORTING SAMPLES");
    ASSERT_NE (progress, nullptr);
    const auto shown = f.pumpUntilDone();
    ASSERT_FALSE (f.samples().isExporting());
    EXPECT_FALSE (f.samples().exportJob().lastExportRanOnTheMessageThread());
    // The bar moved on while the hits rendered: the message thread was never held up.
    int between = 0;
    for (const double value : shown)
        between += value > 0.0 && value < 1.0 ? 1 : 0;
    EXPECT_GE (between, 10) << "the bar showed " << shown.size() << " values";

    EXPECT_EQ (f.dialogTitled ("EXPORTING SAMPLES"), nullptr);
    auto* done = f.dialogTitled ("SAMPLES EXPORTED");
    ASSERT_NE (done, nullptr);
    const auto kitName = juce::String (kFactoryKits[0].name).replaceCharacter (' ', '_');
    const auto kitFolder = f.folder.getChildFile (kitName);
    EXPECT_TRUE (kitFolder.getChildFile ("drumkit.xml").existsAsFile());
    EXPECT_EQ (kitFolder.getNumberOfChildFiles (juce::File::findFiles, "*.wav"), kNumPads * kNumExportVelocities);
    EXPECT_TRUE (f.folder.getChildFile (kitName + ".h2drumkit").existsAsFile());
    EXPECT_EQ (f.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles),
               f.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories))
        << "no staging folder left";
    EXPECT_TRUE (f.samples().lastReport().contains (kitFolder.getFullPathName())) << f.samples().lastReport();
    done->exitModalState (0);
    deliverPostedMessages();
}

TEST (KitSampleExport, TheSfzExportGoesIntoAFolderNamedAfterTheKit)
{
    ExportView f;
    f.samples().start (KitExportFormat::Sfz, f.folder);
    f.pumpUntilDone();
    const auto kitFolder = f.folder.getChildFile (kFactoryKits[0].name);
    EXPECT_TRUE (kitFolder.getChildFile (juce::String (kFactoryKits[0].name) + ".sfz").existsAsFile());
    EXPECT_EQ (f.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
    ASSERT_NE (f.dialogTitled ("SAMPLES EXPORTED"), nullptr);
    EXPECT_TRUE (f.samples().lastReport().contains (kitFolder.getFullPathName())) << f.samples().lastReport();
    f.view.dialogs.closeAll();
}

TEST (KitSampleExport, CancelLeavesNoHalfWrittenFolder)
{
    for (const auto format : { KitExportFormat::Sfz, KitExportFormat::HydrogenDrumkit })
    {
        ExportView f;
        f.samples().start (format, f.folder);
        // Some hits are written before the user cancels.
        const auto giveUp = juce::Time::getMillisecondCounter() + 60000;
        while (f.samples().exportJob().progress() < 0.2 && juce::Time::getMillisecondCounter() < giveUp)
        {
            deliverPostedMessages();
            juce::Thread::sleep (2);
        }
        auto* progress = f.dialogTitled ("EXPORTING SAMPLES");
        ASSERT_NE (progress, nullptr);
        progress->exitModalState (0); // its CANCEL button
        f.pumpUntilDone();
        EXPECT_FALSE (f.samples().isExporting());
        EXPECT_EQ (f.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0)
            << "nothing of the export is left";
        EXPECT_TRUE (f.view.dialogs.openDialogs().empty()) << "a cancel the user asked for needs no message";
    }
}

TEST (KitSampleExport, ClosingTheViewStopsARunningExport)
{
    ExportFolder target;
    {
        ExportView f;
        f.samples().start (KitExportFormat::Sfz, target.folder);
        ASSERT_TRUE (f.samples().isExporting());
    }
    deliverPostedMessages();
    EXPECT_EQ (target.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
} // namespace kavorex
