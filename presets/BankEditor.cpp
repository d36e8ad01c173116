#include "BankEditor.h"

#include "../io/NameText.h"
#include "../io/Settings.h"
#include "../io/Trash.h"
#include "BankFile.h"

#include <algorithm>

namespace kavorex
{
bool BankEditor::change (int index, const std::function<void (Bank&)>& edit)
{
    if (index <= 0 || index >= static_cast<int> (banks.size()))
        return false;
    Bank changed = banks[static_cast<size_t> (index)];
    edit (changed);
    if (! writeBankFile (changed, changed.file))
        return false;
    if (banks.isSessionBank (static_cast<size_t> (index)))
        banks.replaceSessionBank (static_cast<size_t> (index), std::move (changed));
    else
    {
        banks.shared().replaceBank (std::move (changed));
        banks.refresh();
    }
    return true;
}

int BankEditor::add (Bank bank)
{
    const auto file = bank.file;
    banks.shared().addBank (std::move (bank));
    banks.refresh();
    for (size_t i = banks.size(); i-- > 1;)
        if (! banks.isSessionBank (i) && banks[i].file == file)
            return static_cast<int> (i);
    return 0;
}

int BankEditor::create (const juce::String& name)
{
    Bank bank;
    const auto clean = cleanName (name);
    bank.name = freeBankName (clean.isEmpty() ? juce::String ("User") : clean);
    bank.file = freeBankFile (bank.name);
    if (! writeBankFile (bank, bank.file))
        return -1;
    return add (std::move (bank));
}

int BankEditor::importCopy (const juce::File& file)
{
    Bank bank;
    if (! readBankFile (file, bank))
        return -1;
    bank.name = freeBankName (bank.name); // an export of a bank that is here already comes in numbered
    bank.file = freeBankFile (bank.name);
    bank.readOnly = false;
    if (! writeBankFile (bank, bank.file))
        return -1;
    return add (std::move (bank));
}

bool BankEditor::remove (int index, bool forGood)
{
    if (index < 0 || index >= static_cast<int> (banks.size()) || banks[static_cast<size_t> (index)].readOnly)
        return false;
    // The bank leaves the list only once its file is gone: a desktop without a
    // trash folder keeps the file, and the bank stays.
    const auto file = banks[static_cast<size_t> (index)].file;
    if (! (forGood ? file.deleteFile() : moveFileToTrash (file)) || file.exists())
        return false;
    if (banks.isSessionBank (static_cast<size_t> (index)))
        banks.removeSessionBank (static_cast<size_t> (index));
    else
    {
        banks.shared().removeBank (file);
        banks.refresh();
    }
    return true;
}

juce::String BankEditor::numberedName (const juce::String& name, const std::function<bool (const juce::String&)>& taken)
{
    if (! taken (name))
        return name;
    for (int number = 2;; ++number)
        if (const auto candidate = name + " " + juce::String (number); ! taken (candidate))
            return candidate;
}

juce::String BankEditor::freeBankName (const juce::String& name) const
{
    return numberedName (name, [this] (const juce::String& candidate) {
        return std::any_of (banks.begin(), banks.end(), [&] (const Bank& b) { return b.name == candidate; });
    });
}

juce::String BankEditor::freePresetName (const Bank& bank, const juce::String& name, int except)
{
    return numberedName (name, [&bank, except] (const juce::String& candidate) {
        for (size_t i = 0; i < bank.presets.size(); ++i)
            if (static_cast<int> (i) != except && bank.presets[i].name == candidate)
                return true;
        return false;
    });
}

juce::File BankEditor::freeBankFile (const juce::String& bankName)
{
    // A bank called "../x", "a/b" or ".." still lands inside the data folder, and never as a hidden file.
    return getDataFolder().getNonexistentChildFile (safeFileName (bankName, "User"), ".kvbank", false);
}
} // namespace kavorex
