#pragma once

#include "KitSampleExport.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>

namespace kavorex
{

// A kit's sample export from the editor, on a thread of its own, as the
// render tool writes it. Each hit renders in a fresh processor brought into
// the editor's state, never in the one the host plays: the processors are
// made and destroyed on the message thread, where their timers and listeners
// live, and only the rendering runs on the export's thread.
class KitExportJob
{
public:
    KitExportJob();
    // Cancels a running export and waits for it to stop (one hit at most).
    ~KitExportJob();

    // Where the export wrote, or why not; on the message thread.
    using Done =
        std::function<void (KitExportResult result, const juce::StringArray& written, const juce::String& error)>;

    // Message thread. Exports the kit of `state` into `folder`: the SFZ export
    // into a folder named after the kit inside it, the Hydrogen drumkit and its
    // archive beside each other in it. False while another export runs.
    bool start (const juce::MemoryBlock& state, KitExportFormat format, const juce::File& folder, int rate, Done done);
    void cancel() noexcept { cancelled.store (true); }
    bool isRunning() const noexcept { return running.load(); }
    // 0..1 of the hits rendered so far.
    double progress() const noexcept { return fraction.load(); }
    // Where the latest export rendered: the message thread must never be the one.
    bool lastExportRanOnTheMessageThread() const noexcept { return onMessageThread.load(); }

    // The folder the SFZ export makes inside the chosen one.
    static juce::File sfzFolder (const juce::File& chosen, const KitExportLayout& layout);

private:
    juce::ThreadPool pool { 1 };
    std::atomic<bool> running { false }, cancelled { false }, onMessageThread { false };
    std::atomic<double> fraction { 0.0 };
    // Shared with the messages the export posts, which must not reach a job that is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};
} // namespace kavorex
