#include "RenderScript.h"

#include "MidiFileEvents.h"

#include <algorithm>
#include <cmath>

namespace kavorex
{
juce::int64 hostSampleAt (double seconds, int rate)
{
    return static_cast<juce::int64> (std::llround (seconds * static_cast<double> (rate)));
}

RenderScript makeRenderScript (const std::vector<TimedMidi>& events, const std::vector<TimedAssignment>& automation,
                               int rate)
{
    RenderScript script;
    for (const auto& event : events)
        script.events.push_back ({ hostSampleAt (event.time, rate), event.message });
    for (const auto& change : automation)
        script.automation.push_back ({ hostSampleAt (change.time, rate), change.assignment });

    std::stable_sort (script.events.begin(), script.events.end(),
                      [] (const HostEvent& a, const HostEvent& b) { return a.sample < b.sample; });
    std::stable_sort (script.automation.begin(), script.automation.end(),
                      [] (const HostAutomation& a, const HostAutomation& b) { return a.sample < b.sample; });

    if (! script.events.empty())
        script.lastSample = script.events.back().sample;
    if (! script.automation.empty())
        script.lastSample = std::max (script.lastSample, script.automation.back().sample);
    return script;
}

bool collectEvents (const RenderOptions& options, std::vector<TimedMidi>& events, juce::String& error)
{
    events = options.events;
    for (const auto& path : options.midiFiles)
        if (! readMidiFileEvents (juce::File::getCurrentWorkingDirectory().getChildFile (path), events, error))
            return false;
    return true;
}
} // namespace kavorex
