#include "LatencyReport.h"

#include "../effects/Limiter.h"

namespace kavorex
{
namespace
{
constexpr const char* kLimiterOnId = "limOn";
}

LatencyReport::LatencyReport (juce::AudioProcessor& p, juce::AudioProcessorValueTreeState& s) : processor (p), state (s)
{
    state.addParameterListener (kLimiterOnId, this);
    startTimerHz (10);
}

LatencyReport::~LatencyReport()
{
    stopTimer();
    state.removeParameterListener (kLimiterOnId, this);
}

int LatencyReport::latencyFor (double sampleRate, bool limiterOn) noexcept
{
    return limiterOn && sampleRate > 0.0 ? Limiter::lookAheadFor (sampleRate) + 1 : 0;
}

void LatencyReport::update (double sampleRate)
{
    preparedRate = sampleRate;
    update();
}

void LatencyReport::update()
{
    stale.store (false);
    const bool limiterOn = state.getRawParameterValue (kLimiterOnId)->load() > 0.5f;
    processor.setLatencySamples (latencyFor (preparedRate, limiterOn));
}

void LatencyReport::parameterChanged (const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        update();
    else
        stale.store (true);
}

void LatencyReport::timerCallback()
{
    if (stale.load())
        update();
}
} // namespace kavorex
