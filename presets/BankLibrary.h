#pragma once

#include "Preset.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kavorex
{
// Every bank the instances of one process share: the factory bank and the user
// banks of the data folder, read once per process and held as compact presets.
//
// The user banks are read on a thread of their own, so that an instance is
// made and plays its first (factory) sound at once; whoever needs the user
// banks waits for them (waitUntilLoaded). A snapshot of the list never
// changes: every change (a bank written by an instance, added or deleted, a
// rescan) makes a new one and is announced on the message thread to every
// listening instance. The audio thread never touches banks.
class BankLibrary : public std::enable_shared_from_this<BankLibrary>
{
public:
    struct Snapshot
    {
        std::vector<std::shared_ptr<const Bank>> banks; // the factory bank first
        bool loaded = false;                            // the user banks are in
    };

    struct Listener
    {
        virtual ~Listener() = default;
        // Message thread: the list changed.
        virtual void bankLibraryChanged() = 0;
    };

    // The process's library: made (and its banks read) by the first instance
    // that asks, and kept while any instance holds it.
    static std::shared_ptr<BankLibrary> shared();

    BankLibrary();
    ~BankLibrary();

    // Any thread.
    std::shared_ptr<const Snapshot> snapshot() const;
    void waitUntilLoaded() const;
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Reads the data folder again, on the calling thread (after the first reading ends).
    void rescan();
    // A changed bank takes the place of the bank with its file; a new one goes
    // after the others; a bank whose file is gone leaves.
    void replaceBank (Bank bank);
    void addBank (Bank bank);
    void removeBank (const juce::File& file);

private:
    mutable std::mutex mutex;
    mutable std::condition_variable loadedSignal;
    std::shared_ptr<const Snapshot> current;
    std::thread loader;
    std::atomic<bool> stopLoading { false };

    std::recursive_mutex listenersMutex; // a listener may leave while it is being told
    std::vector<Listener*> listeners;

    void startLoading();
    static std::vector<std::shared_ptr<const Bank>> readUserBanks (const std::atomic<bool>& stop);
    void publish (std::shared_ptr<const Snapshot> next);
    void change (const std::function<void (std::vector<std::shared_ptr<const Bank>>&)>& edit);
    void announce();
};
} // namespace kavorex
