/*
 * Keeps one table of accounts, built on first use, in which a lookup tries the id as given and
 * then its normalised form. Both findOrCreate and getDisplayName go through find, so an id
 * qualified with the current server's number reaches an account stored under the bare id instead
 * of making a second one.
 */
#include "common/account/accountregistry.h"

#include "common/account/account.h"

#include <utility>

namespace {

AccountRegistry* sInstance = nullptr;

} // namespace

AccountRegistry* AccountRegistry::instance()
{
    if (!sInstance)
        sInstance = new AccountRegistry;
    return sInstance;
}

void AccountRegistry::destroyInstance()
{
    // The pointer is cleared before the delete runs, so a later instance() builds an empty
    // registry. Without an instance this deletes null, which does nothing.
    delete std::exchange(sInstance, nullptr);
}

AccountRegistry::AccountRegistry() = default;

AccountRegistry::~AccountRegistry() = default;

Account* AccountRegistry::find(ServerQualifiedID accountID) const
{
    auto found = mAccounts.find(accountID);
    if (found == mAccounts.end())
        found = mAccounts.find(normalizeAccountID(accountID));
    return found == mAccounts.end() ? nullptr : found->second.get();
}

Account* AccountRegistry::findOrCreate(ServerQualifiedID accountID)
{
    if (Account* account = find(accountID))
        return account;
    auto account = std::make_unique<Account>();
    account->setID(accountID);
    return (mAccounts[accountID] = std::move(account)).get();
}

std::string AccountRegistry::getDisplayName(ServerQualifiedID accountID) const
{
    const Account* account = find(accountID);
    return account ? account->getDisplayName() : std::to_string(accountID);
}

void AccountRegistry::remove(ServerQualifiedID accountID)
{
    mAccounts.erase(accountID);
}

void AccountRegistry::deleteAll()
{
    mAccounts.clear();
}
