/*
 * Checks how AccountRegistry creates, finds, names and removes accounts by id. Lookups try the
 * full id first and then the normalised one, which depends on the current server region, so most
 * tests fix the region before they query. The registry is a singleton: the fixture fetches it for
 * each test and destroys it afterwards, so no account carries over.
 */
#include "serverregionscope.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AccountRegistryTest : public testing::Test
{
protected:
    void TearDown() override { AccountRegistry::destroyInstance(); }

    AccountRegistry* mRegistry = AccountRegistry::instance();
};

} // namespace

TEST_F(AccountRegistryTest, IsOneInstanceUntilDestroyed)
{
    EXPECT_EQ(AccountRegistry::instance(), mRegistry);
    mRegistry->findOrCreate(5);
    AccountRegistry::destroyInstance();
    // The pointer must be fetched again after destroyInstance(), and TearDown() then destroys this
    // second instance.
    mRegistry = AccountRegistry::instance();
    EXPECT_EQ(mRegistry->find(5), nullptr);
}

TEST_F(AccountRegistryTest, FindFallsBackToTheNormalisedID)
{
    struct Row {
        int32_t region;
        ServerQualifiedID lookedUp;
        bool found;
    };
    // All rows look for the account stored under the bare 5. It is found when normalising gives 5,
    // that is for the current region's number or for 7; other server numbers stay in the id and
    // miss.
    const Row rows[] = {
        {1, 5, true},
        {1, qualifiedID(1, 5), true},
        {1, qualifiedID(2, 5), false},
        {1, qualifiedID(7, 5), true},
        {2, qualifiedID(2, 5), true},
        {2, qualifiedID(1, 5), false},
        {2, qualifiedID(7, 5), true},
        {1, qualifiedID(3, 5), false},
        {1, 6, false},
    };
    Account* bare = mRegistry->findOrCreate(5);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "region " << row.region << " id " << row.lookedUp);
        ServerRegionScope region(row.region);
        EXPECT_EQ(mRegistry->find(row.lookedUp), row.found ? bare : nullptr);
    }
}

TEST_F(AccountRegistryTest, FindOrCreateStoresTheNewAccountUnderTheFullID)
{
    ServerRegionScope region(1);
    Account* account = mRegistry->findOrCreate(qualifiedID(1, 5));
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->getID(), qualifiedID(1, 5));
    EXPECT_EQ(mRegistry->find(qualifiedID(1, 5)), account);
    // The fallback works one way only: a bare id is already normalised, so it never leads to an
    // account stored under a qualified id.
    EXPECT_EQ(mRegistry->find(5), nullptr);
    EXPECT_EQ(mRegistry->findOrCreate(qualifiedID(1, 5)), account);

    // The bare id is a new account; the qualified one now finds it first.
    Account* bare = mRegistry->findOrCreate(5);
    EXPECT_NE(bare, account);
    EXPECT_EQ(bare->getID(), 5);
    EXPECT_EQ(mRegistry->find(qualifiedID(1, 5)), account);
}

TEST_F(AccountRegistryTest, FindOrCreateFindsTheAccountOfTheNormalisedID)
{
    ServerRegionScope region(2);
    Account* bare = mRegistry->findOrCreate(9);
    EXPECT_EQ(mRegistry->findOrCreate(qualifiedID(2, 9)), bare);
    EXPECT_EQ(mRegistry->findOrCreate(qualifiedID(7, 9)), bare);
    EXPECT_EQ(bare->getID(), 9);
    // Server 1 is not stripped in region 2, so this id gets an account of its own.
    EXPECT_NE(mRegistry->findOrCreate(qualifiedID(1, 9)), bare);
}

TEST_F(AccountRegistryTest, RemoveTakesExactlyTheStoredID)
{
    ServerRegionScope region(1);
    mRegistry->findOrCreate(5);
    // find() would accept this id through the fallback, but remove() does not normalise, so the
    // account under 5 stays.
    mRegistry->remove(qualifiedID(1, 5));
    ASSERT_NE(mRegistry->find(5), nullptr);
    mRegistry->remove(5);
    EXPECT_EQ(mRegistry->find(5), nullptr);
    // Removing an id that is not stored does nothing.
    mRegistry->remove(5);
}

TEST_F(AccountRegistryTest, DeleteAllEmptiesTheTable)
{
    Account* account = mRegistry->findOrCreate(5);
    account->setName("Orla");
    mRegistry->findOrCreate(6);
    mRegistry->deleteAll();
    EXPECT_EQ(mRegistry->find(5), nullptr);
    EXPECT_EQ(mRegistry->find(6), nullptr);
    // The empty name shows that this is a new account and not the earlier "Orla".
    EXPECT_EQ(mRegistry->findOrCreate(5)->getName(), "");
}

TEST_F(AccountRegistryTest, DisplayNameOfAnUnknownIDIsTheSignedDecimalID)
{
    ServerRegionScope region(1);
    mRegistry->findOrCreate(qualifiedID(2, 5))->setName("Orla");
    mRegistry->findOrCreate(5)->setName("Bram");
    struct Row {
        ServerQualifiedID id;
        std::string expected;
    };
    // Server 1 is the current one, so its id 5 falls back to "Bram". An unknown id is printed
    // whole, without suffix: 2 * 2^29 + 6 is 1073741830, and server number 6 sets the top bit,
    // which makes the number negative.
    const Row rows[] = {
        {qualifiedID(2, 5), "Orla-DE"},
        {qualifiedID(1, 5), "Bram"},
        {qualifiedID(2, 6), "1073741830"},
        {qualifiedID(6, 6), "-1073741818"},
        {6, "6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(mRegistry->getDisplayName(row.id), row.expected);
    }
}
