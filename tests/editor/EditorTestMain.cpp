// Runs the editor tests with HOME in a fresh temporary folder (no test may
// touch the real user's documents or settings) and with JUCE's message manager
// and desktop available.
//
// Most tests paint into images and need no display. Dialogs are top-level
// windows, which JUCE can only create on an X display (the test command runs
// this suite under xvfb-run). A bare Xvfb has no window manager, so some
// window-manager atoms JUCE sets do not exist; JUCE ignores the resulting X
// errors only in its own applications, Xlib's default handler would end the
// process, so this program ignores them the same way.

#include "tests/TemporaryHome.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <dlfcn.h>

using namespace kavorex;

namespace
{
using XErrorHandler = int (*) (void*, void*);

int ignoreXError (void*, void*)
{
    return 0;
}

void ignoreXErrors()
{
    juce::Desktop::getInstance(); // loads Xlib when a display is there
    if (void* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        using SetHandler = XErrorHandler (*) (XErrorHandler);
        if (auto set = reinterpret_cast<SetHandler> (::dlsym (xlib, "XSetErrorHandler")))
            set (ignoreXError);
        // Not closed, so Xlib stays loaded when JUCE lets go of it at shutdown:
        // what Xlib keeps reachable from its own globals would otherwise look
        // leaked to the leak checker once the library is unmapped.
    }
}
} // namespace

int main (int argc, char** argv)
{
    const TemporaryHome home;

    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    ignoreXErrors();
    return RUN_ALL_TESTS();
}
