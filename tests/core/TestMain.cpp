// Runs the plug-in tests with HOME in a fresh temporary folder, so that no test
// can read or write the real user's documents or settings, and with JUCE's
// message manager available.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    char pattern[] = "/tmp/kavorex-test-home-XXXXXX";
    if (const char* home = ::mkdtemp (pattern))
        ::setenv ("HOME", home, 1);
    ::unsetenv ("XDG_DOCUMENTS_DIR");
    ::unsetenv ("XDG_CONFIG_HOME");

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    const int result = RUN_ALL_TESTS();
    juce::File (pattern).deleteRecursively();
    return result;
}
