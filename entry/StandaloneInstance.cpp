#include "StandaloneInstance.h"

#include <juce_events/juce_events.h>

#include <cstring>

namespace kavorex
{

namespace
{
// The one request there is, as a later copy sends it.
constexpr char kRaiseRequest[] = "kavorex raise\n";
constexpr int kRequestBytes = static_cast<int> (sizeof (kRaiseRequest) - 1);
// How long a connection may take to say it: a program that connects and says
// nothing holds the listener no longer than this.
constexpr int kRequestWaitMs = 500;
} // namespace

// The lock file lies in a folder every user shares, so the lock is named after
// the folder of the settings it guards: one user's copy never shuts out
// another's, nor a copy started with another HOME (as the tests start it).
static juce::String lockNameFor (const juce::String& name)
{
    const auto folder = StandaloneInstance::portFile (name).getParentDirectory().getFullPathName();
    return name + "-standalone-" + juce::String::toHexString (folder.hashCode64());
}

StandaloneInstance::StandaloneInstance (const juce::String& name, std::function<void()> raise)
    : juce::Thread ("Kavorex instance"), appName (name), raiseWindow (std::move (raise)), lock (lockNameFor (name))
{}

StandaloneInstance::~StandaloneInstance()
{
    *alive = false;
    signalThreadShouldExit();
    listener.close(); // wakes the thread from its wait for a connection
    stopThread (2000);
    if (ownsLock)
    {
        portFile (appName).deleteFile();
        lock.exit();
    }
}

juce::File StandaloneInstance::portFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile (name + ".instance");
}

StandaloneInstance::Start StandaloneInstance::claim()
{
    if (lock.enter (0))
    {
        ownsLock = true;
        // Loopback only, on a port the system picks: nothing outside this
        // machine can reach it, and no fixed port can be taken already.
        if (listener.createListener (0, "127.0.0.1"))
        {
            auto file = portFile (appName);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (juce::String (listener.getBoundPort()) + "\n");
            startThread();
        }
        return Start::first;
    }
    return askRunningCopyToRaise() ? Start::raisedOther : Start::otherUnreachable;
}

bool StandaloneInstance::askRunningCopyToRaise() const
{
    const int port = portFile (appName).loadFileAsString().trim().getIntValue();
    if (port <= 0 || port > 65535)
        return false;
    juce::StreamingSocket socket;
    return socket.connect ("127.0.0.1", port, 1000) && socket.write (kRaiseRequest, kRequestBytes) == kRequestBytes;
}

void StandaloneInstance::run()
{
    while (! threadShouldExit())
    {
        const std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection == nullptr)
            continue; // the listener was closed, or the wait failed

        // At most the request's own length, in as many reads as it takes
        // within the time limit; anything else is dropped unread.
        char received[kRequestBytes] {};
        int got = 0;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) kRequestWaitMs;
        while (got < kRequestBytes && ! threadShouldExit())
        {
            const auto now = juce::Time::getMillisecondCounter();
            if (now >= deadline || connection->waitUntilReady (true, (int) (deadline - now)) != 1)
                break;
            const int n = connection->read (received + got, kRequestBytes - got, false);
            if (n <= 0)
                break;
            got += n;
        }
        if (got == kRequestBytes && std::memcmp (received, kRaiseRequest, (size_t) kRequestBytes) == 0)
            juce::MessageManager::callAsync ([raise = raiseWindow, stillAlive = alive] {
                if (*stillAlive && raise)
                    raise();
            });
    }
}

} // namespace kavorex
