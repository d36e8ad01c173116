#include "FuzzSupport.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kavorex
{
namespace
{
char homePattern[] = "/tmp/kavorex-fuzz-home-XXXXXX";

void removeHome()
{
    juce::File (homePattern).deleteRecursively();
}

KavorexProcessor* createProcessor()
{
    if (::mkdtemp (homePattern) != nullptr)
    {
        ::setenv ("HOME", homePattern, 1);
        std::atexit (removeHome);
    }
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");

    // Kept for the whole run on purpose (reachable, so not reported as a leak).
    static auto* juceLibrary = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceLibrary);
    auto* processor = new KavorexProcessor();
    processor->prepareToPlay (48000.0, 64);
    return processor;
}
} // namespace

KavorexProcessor& fuzzProcessor()
{
    static KavorexProcessor* processor = createProcessor();
    return *processor;
}

void fuzzRequire (bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf (stderr, "property violated: %s\n", what);
    std::abort();
}

bool parametersInRange (KavorexProcessor& processor)
{
    for (int i = 0; i < kNumHostParams; ++i)
    {
        const ParamSpec& spec = hostParamSpec (i);
        const float value = processor.parameters().getRawParameterValue (spec.id)->load();
        if (! (value >= spec.min && value <= spec.max))
            return false;
    }
    return true;
}

bool rendersFinite (KavorexProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 38, (juce::uint8) 127), 0);
    processor.processBlock (buffer, midi);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            if (! std::isfinite (buffer.getSample (ch, i)))
                return false;
    return true;
}
} // namespace kavorex
