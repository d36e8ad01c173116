#include "Renderer.h"

#include "BlockMidi.h"
#include "ProcessorSetup.h"

#include <cmath>

namespace kavorex
{
namespace
{
// Counts the run of quiet samples from the last event on and reports where the
// render may end: the silence rule depends only on the samples, never on where
// the host blocks fall, so the length does not change with the block size.
class SilenceDetector
{
public:
    SilenceDetector (juce::int64 firstSample, juce::int64 quietNeeded)
        : from (firstSample), needed (quietNeeded), threshold (std::pow (10.0, RenderLength::kQuietDecibels / 20.0))
    {}

    // The end (one past the last sample) when this sample completes the quiet run.
    std::optional<juce::int64> feed (juce::int64 sample, float left, float right)
    {
        if (sample < from)
            return std::nullopt;
        if (std::abs (static_cast<double> (left)) < threshold && std::abs (static_cast<double> (right)) < threshold)
            ++run;
        else
            run = 0;
        if (run >= needed)
            return sample + 1;
        return std::nullopt;
    }

private:
    juce::int64 from, needed, run = 0;
    double threshold;
};
} // namespace

juce::AudioBuffer<float> renderWithProcessor (KavorexProcessor& processor, int rate, int blockSize,
                                              const RenderScript& script, const RenderLength& length, int outputBus,
                                              bool onTheGrid)
{
    const bool untilSilent = ! length.seconds.has_value();
    juce::int64 end = hostSampleAt (untilSilent ? RenderLength::kMaxSeconds : *length.seconds, rate);
    SilenceDetector silence (script.lastSample,
                             juce::jmax<juce::int64> (1, hostSampleAt (RenderLength::kQuietSeconds, rate)));

    processor.setNonRealtime (true);
    if (outputBus > 0)
        processor.enableAllBuses();
    processor.setRateAndBufferSizeDetails (rate, blockSize);
    processor.prepareToPlay (rate, blockSize);
    const int firstChannel = processor.getChannelIndexInProcessBlockBuffer (false, outputBus, 0);
    const juce::int64 dropped = onTheGrid ? processor.getLatencySamples() : 0;
    end += dropped;

    std::vector<float> left, right;
    juce::AudioBuffer<float> block (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    size_t nextEvent = 0, nextChange = 0;

    for (juce::int64 start = 0; start < end; start += blockSize)
    {
        while (nextChange < script.automation.size() && script.automation[nextChange].sample <= start)
            applyAssignment (processor, script.automation[nextChange++].assignment);

        fillBlockMidi (script.events, nextEvent, start, blockSize, midi);

        block.clear();
        processor.processBlock (block, midi);

        const auto* blockLeft = block.getReadPointer (firstChannel);
        const auto* blockRight = block.getReadPointer (firstChannel + 1);
        for (int i = 0; i < blockSize && start + i < end; ++i)
        {
            if (start + i >= dropped)
            {
                left.push_back (blockLeft[i]);
                right.push_back (blockRight[i]);
            }
            if (untilSilent)
                if (const auto quietEnd = silence.feed (start + i, blockLeft[i], blockRight[i]))
                    end = *quietEnd;
        }
    }

    juce::AudioBuffer<float> output (2, static_cast<int> (left.size()));
    if (! left.empty())
    {
        output.copyFrom (0, 0, left.data(), output.getNumSamples());
        output.copyFrom (1, 0, right.data(), output.getNumSamples());
    }
    return output;
}
} // namespace kavorex
