#include "StandaloneInstance.h"

namespace kavorex
{

namespace
{
// Both ends must agree on it; InterprocessConnection also checks it on every message.
constexpr juce::uint32 raiseMagic = 0x4b767278; // "Kvrx"
const char* const raiseMessage = "raise";
}

class StandaloneInstance::Connection : public juce::InterprocessConnection
{
public:
    explicit Connection (StandaloneInstance& ownerToUse)
        : juce::InterprocessConnection (true, raiseMagic), owner (ownerToUse) {}
    ~Connection() override { disconnect(); }

    void connectionMade() override {}
    void connectionLost() override {}

    void messageReceived (const juce::MemoryBlock& message) override
    {
        if (message.toString() == raiseMessage && owner.raiseWindow)
            owner.raiseWindow();
    }

private:
    StandaloneInstance& owner;
};

// The lock file lies in a folder every user shares, so the lock is named after
// the folder of the settings it guards: one user's copy never shuts out
// another's, nor a copy started with another HOME (as the tests start it).
static juce::String lockNameFor (const juce::String& name)
{
    const auto folder = StandaloneInstance::portFile (name).getParentDirectory().getFullPathName();
    return name + "-standalone-" + juce::String::toHexString (folder.hashCode64());
}

StandaloneInstance::StandaloneInstance (const juce::String& name, std::function<void()> raise)
    : appName (name), raiseWindow (std::move (raise)), lock (lockNameFor (name))
{
}

StandaloneInstance::~StandaloneInstance()
{
    stop();
    {
        const juce::ScopedLock sl (connectionsLock);
        connections.clear();
    }
    if (ownsLock)
    {
        portFile (appName).deleteFile();
        lock.exit();
    }
}

juce::File StandaloneInstance::portFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (name + ".instance");
}

StandaloneInstance::Start StandaloneInstance::claim()
{
    if (lock.enter (0))
    {
        ownsLock = true;
        // Loopback only, on a port the system picks: nothing outside this
        // machine can reach it, and no fixed port can be taken already.
        if (beginWaitingForSocket (0, "127.0.0.1"))
        {
            auto file = portFile (appName);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (juce::String (getBoundPort()) + "\n");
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

    struct Sender : juce::InterprocessConnection
    {
        Sender() : juce::InterprocessConnection (false, raiseMagic) {}
        ~Sender() override { disconnect(); }
        void connectionMade() override {}
        void connectionLost() override {}
        void messageReceived (const juce::MemoryBlock&) override {}
    } sender;

    if (! sender.connectToSocket ("127.0.0.1", port, 1000))
        return false;
    return sender.sendMessage (juce::MemoryBlock (raiseMessage, std::strlen (raiseMessage)));
}

juce::InterprocessConnection* StandaloneInstance::createConnectionObject()
{
    // Called on the listening thread. A finished start's connection is
    // dropped here, when the next one arrives, never from its own callback.
    const juce::ScopedLock sl (connectionsLock);
    connections.erase (std::remove_if (connections.begin(), connections.end(),
                                       [] (const auto& c) { return ! c->isConnected(); }),
                       connections.end());
    connections.push_back (std::make_unique<Connection> (*this));
    return connections.back().get();
}

} // namespace kavorex
