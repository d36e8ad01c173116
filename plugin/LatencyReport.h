#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace kavorex
{
// Keeps the latency the processor reports to its host equal to the one the
// chain has: the limiter's look-ahead, L + 1 samples, while it is on, and
// nothing while it is off. Hosts with delay compensation then line every hit
// up with the grid.
//
// The report goes out on the message thread only: a change of `limOn` made
// there (the editor, a restored state) is reported at once; one made on
// another thread (a host's automation on the audio thread) is picked up by a
// timer within a tenth of a second.
class LatencyReport : private juce::AudioProcessorValueTreeState::Listener, private juce::Timer
{
public:
    LatencyReport (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~LatencyReport() override;

    // Message thread: reports the latency at a new rate (prepareToPlay), or at
    // the rate prepared last.
    void update (double sampleRate);
    void update();

    static int latencyFor (double sampleRate, bool limiterOn) noexcept;

private:
    void parameterChanged (const juce::String& id, float value) override;
    void timerCallback() override;

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& state;
    std::atomic<bool> stale { false };
    double preparedRate = 0.0; // none yet: nothing is reported before a rate is known
};
} // namespace kavorex
