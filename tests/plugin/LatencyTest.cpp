// The latency the processor reports: the limiter's look-ahead while it is on.

#include "ProcessorTestUtils.h"

#include <gtest/gtest.h>

#include <thread>

namespace juce
{
// The message loop's own step (juce_events): delivers one posted message, or returns false.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace kavorex
{
namespace
{
// Runs the message thread's loop for a while, as a host's event loop would.
void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (milliseconds);
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (5);
}

// Counts the latency changes the processor announces to its host.
struct LatencyListener : juce::AudioProcessorListener
{
    int changes = 0;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        changes += details.latencyChanged ? 1 : 0;
    }
};
} // namespace

TEST (Latency, IsTheLimitersLookAheadWhileItIsOnAndTheHostHearsOfEachChange)
{
    for (const auto& [rate, expected] :
         { std::pair { 48000.0, 73 }, std::pair { 96000.0, 145 }, std::pair { 44100.0, 67 } })
    {
        KavorexProcessor processor;
        setPlainValue (processor, "limOn", 1.0f);
        LatencyListener listener;
        processor.addListener (&listener);
        processor.prepareToPlay (rate, 512);
        EXPECT_EQ (processor.getLatencySamples(), expected) << rate;
        EXPECT_EQ (listener.changes, 1);

        setPlainValue (processor, "limOn", 0.0f); // from the message thread: at once
        EXPECT_EQ (processor.getLatencySamples(), 0);
        EXPECT_EQ (listener.changes, 2);

        // A state that switches the limiter back on.
        setPlainValue (processor, "limOn", 1.0f);
        const auto on = saveState (processor);
        setPlainValue (processor, "limOn", 0.0f);
        restoreState (processor, on);
        EXPECT_EQ (processor.getLatencySamples(), expected);
        processor.removeListener (&listener);
    }
}

// A host's automation on its audio thread reaches the report through the
// message thread's timer, never from the audio thread itself.
TEST (Latency, AChangeOnAnotherThreadIsReportedFromTheMessageThread)
{
    KavorexProcessor processor;
    setPlainValue (processor, "limOn", 1.0f);
    processor.prepareToPlay (48000.0, 512);
    ASSERT_EQ (processor.getLatencySamples(), 73);

    std::thread host ([&processor] { setPlainValue (processor, "limOn", 0.0f); });
    host.join();
    EXPECT_EQ (processor.getLatencySamples(), 73); // not yet
    runMessageLoopFor (400);
    EXPECT_EQ (processor.getLatencySamples(), 0);
}
} // namespace kavorex
