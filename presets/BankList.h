#pragma once

#include "BankLibrary.h"

#include <iterator>

namespace kavorex
{
// The banks one instance sees, read-only: the process's library (the factory
// bank first, then the user banks) and after them the banks added for this
// instance's session only (a bank file a render names, never written to the
// data folder). Asking for any bank but the factory one waits until the
// library has read the user banks; the factory bank is there at once.
//
// The message thread refreshes the list when the library changes: a bank
// taken from it is for the caller's thread to use at once, not to keep.
class BankList
{
public:
    explicit BankList (std::shared_ptr<BankLibrary> library);

    size_t size() const;
    bool empty() const { return size() == 0; }
    const Bank& operator[] (size_t index) const;
    // Never replaced, so safe on any thread.
    const Bank& factory() const { return *latest()->banks.front(); }
    const Bank& front() const { return factory(); }
    const Bank& back() const { return (*this)[size() - 1]; }

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Bank;
        using difference_type = std::ptrdiff_t;
        using pointer = const Bank*;
        using reference = const Bank&;

        const_iterator (const BankList& l, size_t i) : list (&l), index (i) {}
        reference operator*() const { return (*list)[index]; }
        pointer operator->() const { return &(*list)[index]; }
        const_iterator& operator++()
        {
            ++index;
            return *this;
        }
        bool operator== (const const_iterator& o) const { return index == o.index; }
        bool operator!= (const const_iterator& o) const { return index != o.index; }

    private:
        const BankList* list;
        size_t index;
    };
    const_iterator begin() const { return { *this, 0 }; }
    const_iterator end() const { return { *this, size() }; }

    // Takes the library's latest list (it waits for nothing).
    void refresh() { std::atomic_store (&held, library->snapshot()); }
    bool isLoaded() const { return latest()->loaded; }
    BankLibrary& shared() const { return *library; }

    // A bank for this session only, after the library's; the index it has.
    int addSessionBank (Bank bank);
    bool isSessionBank (size_t index) const;
    void replaceSessionBank (size_t index, Bank bank);
    void removeSessionBank (size_t index);

private:
    std::shared_ptr<BankLibrary> library;
    mutable std::shared_ptr<const BankLibrary::Snapshot> held;
    std::vector<std::shared_ptr<const Bank>> session;

    // The list held now: read and replaced atomically, as the message thread
    // refreshes it while a host's thread may be asking for the programs.
    std::shared_ptr<const BankLibrary::Snapshot> latest() const { return std::atomic_load (&held); }
    // The list once the user banks are in.
    std::shared_ptr<const BankLibrary::Snapshot> loaded() const;
};
} // namespace kavorex
