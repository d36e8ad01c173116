#pragma once

#include "BankList.h"

#include <functional>

namespace kavorex
{
// The writing side of an instance's banks: every change is written to the
// bank's file first and takes the bank's place (for every instance) only once
// written. It knows nothing of the selection; its results are indices into
// the list, so that the caller can select them.
class BankEditor
{
public:
    explicit BankEditor (BankList& list) : banks (list) {}

    // A user bank changed through a copy; false (nothing changes) when the
    // index is not a user bank or the file cannot be written.
    bool change (int index, const std::function<void (Bank&)>& edit);
    // A new empty user bank under a free name, written to a free file in the
    // data folder; its index, or -1 when it cannot be written.
    int create (const juce::String& name);
    // A copy of a bank file as a new user bank; its index, or -1 when the
    // file is not a bank or the copy cannot be written.
    int importCopy (const juce::File& file);
    // The bank's file to the desktop's trash (or, forGood, deleted), then the
    // bank out of the list; false, with the bank still listed, while the file remains.
    bool remove (int index, bool forGood);

    // A name no other bank (no other preset of the bank, but `except`) has:
    // the name itself, else the name numbered " 2", " 3", ...
    juce::String freeBankName (const juce::String& name) const;
    static juce::String freePresetName (const Bank& bank, const juce::String& name, int except = -1);

private:
    BankList& banks;

    // A new user bank, already written, into the library; its index.
    int add (Bank bank);
    static juce::File freeBankFile (const juce::String& bankName);
    static juce::String numberedName (const juce::String& name, const std::function<bool (const juce::String&)>& taken);
};
} // namespace kavorex
