#include "KitExportJob.h"

#include <juce_events/juce_events.h>

namespace kavorex
{

namespace
{
std::unique_ptr<KavorexProcessor> processorFromState (const juce::MemoryBlock& state)
{
    auto processor = std::make_unique<KavorexProcessor>();
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    return processor;
}

// Asks the message thread for a processor ready to render `pad` and waits for
// it, giving up when the export is cancelled (the processor made after that
// is destroyed where it was made).
std::unique_ptr<KavorexProcessor> makeOnMessageThread (const juce::MemoryBlock& state, int pad,
                                                       const std::atomic<bool>& cancelled)
{
    struct Handoff
    {
        juce::WaitableEvent made;
        std::unique_ptr<KavorexProcessor> processor;
    };
    auto handoff = std::make_shared<Handoff>();
    juce::MessageManager::callAsync ([handoff, state, pad] {
        auto processor = processorFromState (state);
        isolatePadForExport (*processor, pad);
        handoff->processor = std::move (processor);
        handoff->made.signal();
    });
    while (! handoff->made.wait (20))
        if (cancelled.load())
            return {};
    return std::move (handoff->processor);
}

void destroyOnMessageThread (std::unique_ptr<KavorexProcessor> processor)
{
    std::shared_ptr<KavorexProcessor> shared (std::move (processor));
    juce::MessageManager::callAsync ([shared] {});
}
} // namespace

KitExportJob::KitExportJob() = default;

KitExportJob::~KitExportJob()
{
    alive->store (false);
    cancel();
    pool.removeAllJobs (true, -1);
}

juce::File KitExportJob::sfzFolder (const juce::File& chosen, const KitExportLayout& layout)
{
    return chosen.getChildFile (kitFileLabel (layout));
}

bool KitExportJob::start (const juce::MemoryBlock& state, KitExportFormat format, const juce::File& folder, int rate,
                          Done done)
{
    if (running.exchange (true))
        return false;
    cancelled.store (false);
    fraction.store (0.0);

    KitExportRequest request;
    request.format = format;
    request.layout = KitExportLayout::of (*processorFromState (state));
    request.folder = format == KitExportFormat::Sfz ? sfzFolder (folder, request.layout) : folder;
    request.rate = rate;

    pool.addJob ([this, state, request, done = std::move (done), alive = alive]() mutable {
        onMessageThread.store (juce::MessageManager::existsAndIsCurrentThread());
        KitExportHooks hooks;
        hooks.makeProcessor = [&] (int pad) { return makeOnMessageThread (state, pad, cancelled); };
        hooks.disposeProcessor = destroyOnMessageThread;
        juce::StringArray written;
        hooks.note = [&written, &request] (const juce::String& line) {
            // The top-level entries the export leaves, as the user will look for them.
            const auto top = request.folder.getChildFile (line.upToFirstOccurrenceOf ("/", false, false));
            if (! line.startsWith ("pad ") && ! written.contains (top.getFullPathName()))
                written.add (top.getFullPathName());
        };
        hooks.progress = [this] (int stepsDone, int total) {
            fraction.store (total > 0 ? static_cast<double> (stepsDone) / total : 0.0);
        };
        hooks.cancel = &cancelled;
        juce::String error;
        auto result = exportKitSamples (request, hooks, error);
        if (request.format == KitExportFormat::Sfz && result == KitExportResult::Done)
            written = { request.folder.getFullPathName() };
        running.store (false);
        juce::MessageManager::callAsync ([alive, result, written, error, done] {
            if (alive->load() && done != nullptr)
                done (result, written, error);
        });
    });
    return true;
}
} // namespace kavorex
