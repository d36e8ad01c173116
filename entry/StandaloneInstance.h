// Keeps the standalone program to one running copy per user. Two copies would
// fight over the same audio and MIDI devices and overwrite each other's saved
// settings, so a second start (from the desktop menu, say) asks the first copy
// to bring its window to the front and ends.
//
// The first copy holds an inter-process lock (one per settings folder) and
// listens on the loopback interface, on a port it writes into a small file
// beside the program's settings; a later copy that finds the lock taken
// connects to that port and sends one message.

#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

namespace kavorex
{

class StandaloneInstance : private juce::InterprocessConnectionServer
{
public:
    enum class Start
    {
        first,            // no other copy runs: this one owns the devices
        raisedOther,      // another copy runs and was asked to show its window
        otherUnreachable  // another copy holds the lock but did not answer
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
    class Connection;

    juce::InterprocessConnection* createConnectionObject() override;
    bool askRunningCopyToRaise() const;

    const juce::String appName;
    const std::function<void()> raiseWindow;
    juce::InterProcessLock lock;
    bool ownsLock = false;
    juce::CriticalSection connectionsLock;
    std::vector<std::unique_ptr<Connection>> connections;
};

} // namespace kavorex
