#include "BankLibrary.h"

#include "BankFile.h"
#include "FactoryPresets.h"

#include "../io/Settings.h"

#include <algorithm>

namespace kavorex
{
std::shared_ptr<BankLibrary> BankLibrary::shared()
{
    static std::mutex sharing;
    static std::weak_ptr<BankLibrary> instance;
    const std::lock_guard<std::mutex> lock (sharing);
    auto library = instance.lock();
    if (library == nullptr)
    {
        library = std::make_shared<BankLibrary>();
        instance = library;
        library->startLoading();
    }
    return library;
}

BankLibrary::BankLibrary()
{
    auto first = std::make_shared<Snapshot>();
    first->banks.push_back (std::make_shared<const Bank> (buildFactoryBank()));
    current = first;
}

void BankLibrary::startLoading()
{
    loader = std::thread ([this] {
        auto users = readUserBanks (stopLoading);
        auto next = std::make_shared<Snapshot>();
        {
            const std::lock_guard<std::mutex> lock (mutex);
            next->banks = current->banks;
        }
        next->banks.insert (next->banks.end(), users.begin(), users.end());
        next->loaded = true;
        publish (next);
    });
}

BankLibrary::~BankLibrary()
{
    stopLoading.store (true);
    if (loader.joinable())
        loader.join();
}

std::vector<std::shared_ptr<const Bank>> BankLibrary::readUserBanks (const std::atomic<bool>& stop)
{
    auto files = getDataFolder().findChildFiles (juce::File::findFiles, false, "*.kvbank");
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });
    std::vector<std::shared_ptr<const Bank>> banks;
    for (const auto& file : files)
    {
        if (stop.load())
            break;
        Bank bank;
        if (readBankFile (file, bank)) // a damaged file is left out
            banks.push_back (std::make_shared<const Bank> (std::move (bank)));
    }
    return banks;
}

std::shared_ptr<const BankLibrary::Snapshot> BankLibrary::snapshot() const
{
    const std::lock_guard<std::mutex> lock (mutex);
    return current;
}

void BankLibrary::waitUntilLoaded() const
{
    std::unique_lock<std::mutex> lock (mutex);
    loadedSignal.wait (lock, [this] { return current->loaded; });
}

void BankLibrary::publish (std::shared_ptr<const Snapshot> next)
{
    {
        const std::lock_guard<std::mutex> lock (mutex);
        current = std::move (next);
    }
    loadedSignal.notify_all();
    announce();
}

void BankLibrary::change (const std::function<void (std::vector<std::shared_ptr<const Bank>>&)>& edit)
{
    waitUntilLoaded();
    auto next = std::make_shared<Snapshot>();
    {
        const std::lock_guard<std::mutex> lock (mutex);
        *next = *current;
    }
    edit (next->banks);
    publish (next);
}

void BankLibrary::rescan()
{
    waitUntilLoaded();
    const std::atomic<bool> never { false };
    auto users = readUserBanks (never);
    change ([&users] (auto& banks) {
        banks.resize (1); // the factory bank stays
        banks.insert (banks.end(), users.begin(), users.end());
    });
}

void BankLibrary::replaceBank (Bank bank)
{
    auto changed = std::make_shared<const Bank> (std::move (bank));
    change ([&changed] (auto& banks) {
        for (auto& held : banks)
            if (! held->readOnly && held->file == changed->file)
                held = changed;
    });
}

void BankLibrary::addBank (Bank bank)
{
    auto added = std::make_shared<const Bank> (std::move (bank));
    change ([&added] (auto& banks) { banks.push_back (added); });
}

void BankLibrary::removeBank (const juce::File& file)
{
    change ([&file] (auto& banks) {
        banks.erase (
            std::remove_if (banks.begin() + 1, banks.end(), [&file] (const auto& bank) { return bank->file == file; }),
            banks.end());
    });
}

void BankLibrary::addListener (Listener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock (listenersMutex);
    listeners.push_back (listener);
}

void BankLibrary::removeListener (Listener* listener)
{
    const std::lock_guard<std::recursive_mutex> lock (listenersMutex);
    listeners.erase (std::remove (listeners.begin(), listeners.end(), listener), listeners.end());
}

// Every listener hears of a change on the message thread; one that leaves in
// the meantime (on any thread) is not called.
void BankLibrary::announce()
{
    juce::MessageManager::callAsync ([library = weak_from_this()] {
        const auto held = library.lock(); // a library that is gone tells no one
        if (held == nullptr)
            return;
        auto& self = *held;
        const std::lock_guard<std::recursive_mutex> lock (self.listenersMutex);
        for (auto* listener : std::vector<Listener*> (self.listeners))
            if (std::find (self.listeners.begin(), self.listeners.end(), listener) != self.listeners.end())
                listener->bankLibraryChanged();
    });
}
} // namespace kavorex
