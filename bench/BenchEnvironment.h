#pragma once

#include "tests/TemporaryHome.h"

#include <juce_events/juce_events.h>

namespace kavorex
{
// Once for the process: an empty temporary HOME, then JUCE. The library is left
// to the end of the process: its registry of objects to delete at shutdown is
// created after this (with the first processor), so it would already be gone
// when static destruction reached a scoped initialiser here.
inline void ensureBenchEnvironment()
{
    static TemporaryHome home;
    static const bool ready = [] {
        static_cast<void> (new juce::ScopedJuceInitialiser_GUI());
        return true;
    }();
    static_cast<void> (ready);
}
} // namespace kavorex
