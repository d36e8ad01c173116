#include "HostValueAnnouncer.h"

namespace kavorex
{
HostValueAnnouncer::HostValueAnnouncer (juce::AudioProcessor& p) : processor (p) {}

HostValueAnnouncer::~HostValueAnnouncer()
{
    cancelPendingUpdate();
    stopTimer();
}

void HostValueAnnouncer::announceAll()
{
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_LV2)
        triggerAsyncUpdate();
}

void HostValueAnnouncer::handleAsyncUpdate()
{
    next = 0;
    announceChunk (kChunk);
    startTimer (5);
}

void HostValueAnnouncer::timerCallback()
{
    const uint32_t now = blocks.load (std::memory_order_relaxed);
    if (now != blocksAtLastChunk)
        announceChunk (kChunk);
}

void HostValueAnnouncer::announcePendingNow()
{
    handleUpdateNowIfNeeded();
    announceChunk (processor.getParameters().size());
}

void HostValueAnnouncer::announceChunk (int count)
{
    if (next < 0)
        return;
    blocksAtLastChunk = blocks.load (std::memory_order_relaxed);
    // Telling the listeners without setting the value: the wrapper reads the
    // value itself when it writes the block's events.
    const auto& params = processor.getParameters();
    const int end = juce::jmin (params.size(), next + count);
    for (; next < end; ++next)
        params[next]->sendValueChangedMessageToListeners (params[next]->getValue());
    if (next >= params.size())
    {
        next = -1;
        stopTimer();
    }
}
} // namespace kavorex
