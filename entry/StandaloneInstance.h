// Keeps the standalone program to one running copy per user. Two copies would
// fight over the same audio and MIDI devices and overwrite each other's saved
// settings, so a second start (from the desktop menu, say) asks the first copy
// to bring its window to the front and ends.
//
// The first copy holds an inter-process lock (one per settings folder) and
// listens on the loopback interface, on a port it writes into a small file
// beside the program's settings; a later copy that finds the lock taken
// connects to that port and sends one short line. Any local program can reach
// that port, so the listener reads at most a few bytes from each connection,
// with a time limit, and understands nothing but that line: the worst another
// program can do is bring the window to the front.

#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace kavorex
{

class StandaloneInstance : private juce::Thread
{
public:
    enum class Start
    {
        first,           // no other copy runs: this one owns the devices
        raisedOther,     // another copy runs and was asked to show its window
        otherUnreachable // another copy holds the lock but did not answer
    };

    // raiseWindow runs on the message thread whenever a later start asks.
    StandaloneInstance (const juce::String& appName, std::function<void()> raiseWindow);
    ~StandaloneInstance() override;

    // Takes the lock, or hands the start over to the copy that holds it.
    Start claim();

    // The file that names the first copy's port, for the tests and for a
    // copy that wants to find the one already running.
    static juce::File portFile (const juce::String& appName);

private:
    void run() override;
    bool askRunningCopyToRaise() const;

    const juce::String appName;
    const std::function<void()> raiseWindow;
    // Read by raise requests posted to the message thread: false once this
    // object is gone (it is destroyed on the message thread too).
    const std::shared_ptr<bool> alive = std::make_shared<bool> (true);
    juce::InterProcessLock lock;
    bool ownsLock = false;
    juce::StreamingSocket listener;
};

} // namespace kavorex
