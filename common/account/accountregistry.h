#pragma once

#include "common/account/serverqualifiedid.h"

#include <map>
#include <memory>
#include <string>

class Account;

// The process-wide table of known accounts by id. Accounts are created on
// first mention and owned by the registry; pointers to them stay valid for
// the life of the registry.
class AccountRegistry
{
public:
    // Created on first use.
    static AccountRegistry* instance();
    // Forgets the instance and deletes it with all its accounts.
    static void destroyInstance();

    AccountRegistry(const AccountRegistry&) = delete;
    AccountRegistry& operator=(const AccountRegistry&) = delete;

    // The account stored under the id, else the one stored under the
    // normalised id; null when neither is known.
    Account* find(ServerQualifiedID accountID) const;
    // The account found, or a new one with the id as given, stored under it.
    Account* findOrCreate(ServerQualifiedID accountID);
    // The account's display name, or the id in decimal for an unknown id.
    std::string getDisplayName(ServerQualifiedID accountID) const;
    // Deletes the account stored under exactly this id.
    void remove(ServerQualifiedID accountID);
    void deleteAll();

private:
    AccountRegistry();
    ~AccountRegistry();

    std::map<ServerQualifiedID, std::unique_ptr<Account>> mAccounts;
};
