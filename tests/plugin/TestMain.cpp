// Runs the plug-in tests with HOME in a fresh temporary folder, so that no test
// can read or write the real user's documents or settings, and with JUCE's
// message manager available.

#include "tests/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

using namespace kavorex;

int main (int argc, char** argv)
{
    const TemporaryHome home;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
