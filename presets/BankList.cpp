#include "BankList.h"

namespace kavorex
{
BankList::BankList (std::shared_ptr<BankLibrary> l) : library (std::move (l)), held (library->snapshot()) {}

std::shared_ptr<const BankLibrary::Snapshot> BankList::loaded() const
{
    auto list = latest();
    if (list->loaded)
        return list;
    library->waitUntilLoaded();
    list = library->snapshot();
    std::atomic_store (&held, list);
    return list;
}

size_t BankList::size() const
{
    return loaded()->banks.size() + session.size();
}

const Bank& BankList::operator[] (size_t index) const
{
    if (index == 0)
        return factory();
    const auto list = loaded();
    return index < list->banks.size() ? *list->banks[index] : *session[index - list->banks.size()];
}

int BankList::addSessionBank (Bank bank)
{
    session.push_back (std::make_shared<const Bank> (std::move (bank)));
    return static_cast<int> (size()) - 1;
}

bool BankList::isSessionBank (size_t index) const
{
    const auto shared = loaded()->banks.size();
    return index >= shared && index < shared + session.size();
}

void BankList::replaceSessionBank (size_t index, Bank bank)
{
    session[index - loaded()->banks.size()] = std::make_shared<const Bank> (std::move (bank));
}

void BankList::removeSessionBank (size_t index)
{
    session.erase (session.begin() + static_cast<std::ptrdiff_t> (index - loaded()->banks.size()));
}
} // namespace kavorex
