/*
 * Exercises the synchronisation service through direct calls and judges it by the commands it
 * sends, the display actions it posts and the state of the collection it opens. An exchange begins
 * with start, startInstances or startDelivery, takes its pages through sendInstances and ends with
 * complete; pages or a completion without an open collection must hit an assertion. takeSent and
 * takeActions empty what they return, so a check covers just what happened since the previous
 * call. The service, the store and the account registry are shared instances that the fixture
 * tears down after each test.
 */
#include "common/synchronization/synchronizationfixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

namespace {

class SynchronizationServiceTest : public SynchronizationTest
{
protected:
    // The account's online collection, stored with two instances and mod id 7.
    void storeOnlineCollection()
    {
        // makeCollection supplies item 1005 with instance 1005/7. With 1005/9 added, two are
        // owned, so a start call agrees with this record when it passes count 2 and mod id 7.
        auto collection = makeCollection("42", kOnlineCollection, kAccountID);
        collection->getItem(1005)->addInstance(1005, 9);
        collection->setModID(7);
        ASSERT_TRUE(store().saveCollection(collection.get()));
    }

    // Opens the account's trade collection and fills it with one page.
    void synchronizeTradeCollection()
    {
        service().startInstances(kAccountID, kTradeCollection, 1, 21);
        service().sendInstances(0, 1005, 1, {InstanceID(1005, 4)}, {});
        // Both queues are emptied here, so a test sees only the commands and actions of its own
        // later calls.
        takeSent();
        takeActions();
    }
};

// count and modID are what the start call claims, not what is stored. sent is the text that
// takeSent builds, so a completion carries its delivery id, as in "SynchronizationCommand_Complete
// 0".
struct StartCase {
    const char* name;
    bool stored;
    int32_t count;
    int32_t modID;
    const char* sent;
    bool staysOpen;
};

class SynchronizationStartTest : public SynchronizationServiceTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(SynchronizationStartTest, AnswersCompleteOnlyWhenCountAndModIDAgree)
{
    const StartCase& testCase = GetParam();
    if (testCase.stored)
        storeOnlineCollection();

    // start takes the mod id before the count, the reverse of their order in StartCase.
    service().start(kAccountID, testCase.modID, testCase.count);

    EXPECT_EQ(takeSent(), std::vector<std::string>{testCase.sent});
    EXPECT_EQ(service().getCollection() != nullptr, testCase.staysOpen);
    // Once the collection is closed, the expected mod id goes back to -1.
    EXPECT_EQ(service().getExpectedModID(), testCase.staysOpen ? testCase.modID : -1);
    // A stored collection yields one line for item 1005 and one for the mod id, hence 2.
    // storedContent destroys the store instance first, so the answer comes from the saved record
    // and not from an object in memory.
    EXPECT_EQ(storedContent("42").size(), testCase.stored ? 2u : 1u) << "an online collection is saved";
}

// A new collection agrees with count 0 and mod id -1, and the stored one with 2 and 7. The other
// cases change a single value, which is enough to request an update and close the collection.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynchronizationStartTest,
    ::testing::Values(
        StartCase{"NewCollectionNothingOwnedNoModID", false, 0, -1, "SynchronizationCommand_Complete 0", true},
        StartCase{"NewCollectionAnotherModID", false, 0, 5, "SynchronizationCommand_Update", false},
        StartCase{"StoredCollectionAgrees", true, 2, 7, "SynchronizationCommand_Complete 0", true},
        StartCase{"StoredCollectionAnotherCount", true, 3, 7, "SynchronizationCommand_Update", false},
        StartCase{"StoredCollectionAnotherModID", true, 2, 8, "SynchronizationCommand_Update", false}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

TEST_F(SynchronizationServiceTest, ANewCollectionIsNamedAfterItsOwner)
{
    // The offline row shares the plain account id as key and the "Online Collection" label with
    // the online type; only trade adds a "t". No name is registered for -17, so the key serves as
    // the collection's name and the owner name stays empty.
    const struct {
        int32_t accountID;
        int32_t type;
        const char* collectionID;
        const char* collectionName;
        const char* ownerName;
    } cases[] = {
        {kAccountID, kOnlineCollection, "42", "ann's Online Collection", "ann"},
        {kAccountID, kTradeCollection, "42t", "ann's Trade Collection", "ann"},
        {43, kOfflineCollection, "43", "bob's Online Collection", "bob"},
        {-17, kOnlineCollection, "-17", "-17", ""},
    };
    AccountRegistry::instance()->findOrCreate(43)->setName("bob");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.collectionID);
        service().openCollection(testCase.accountID, testCase.type);
        const CollectionData* collection = service().getCollection();
        ASSERT_NE(collection, nullptr);
        EXPECT_EQ(collection->getCollectionID(), testCase.collectionID);
        EXPECT_EQ(collection->getCollectionName(), testCase.collectionName);
        EXPECT_EQ(collection->getOwnerAccountName(), testCase.ownerName);
        EXPECT_EQ(collection->getOwnerAccountID(), testCase.accountID);
        EXPECT_EQ(collection->getCollectionType(), testCase.type);
        EXPECT_EQ(service().getCollectionKey(), testCase.collectionID);
        service().closeCollection();
    }
}

TEST_F(SynchronizationServiceTest, StartInstancesKeepsWantsButClearsEveryInstance)
{
    storeOnlineCollection();
    // The test takes its own reference, so it can check that the service works on this same object
    // and read it afterwards.
    CollectionData* held = store().getCollection("42");
    held->getItem(1005)->setQuantityDesired(3);
    held->getItem(1005)->addNonTradableInstance(1005, 9);

    service().startInstances(kAccountID, kOnlineCollection, 4, 12);

    EXPECT_EQ(service().getCollection(), held);
    EXPECT_EQ(contentOf(*held), std::vector<std::string>{"1005: 0/3 [] nt []"});
    // The collection's own mod id drops to 0 while the new one, 12, is held only as the expected
    // value until completion.
    EXPECT_EQ(held->getModID(), 0);
    EXPECT_EQ(service().getExpectedModID(), 12);
    EXPECT_EQ(takeActions(), std::vector<std::string>{"27 42 online 4"});
    EXPECT_EQ(takeSent(), std::vector<std::string>{"SynchronizationCommand_Update"});
}

TEST_F(SynchronizationServiceTest, ADeliveryRecordsEveryPageInArrivalOrder)
{
    service().startDelivery(5, 2, 30, false, 0, "", 0, 0);
    service().sendInstances(5, 1005, 1, {InstanceID(1005, 1), InstanceID(1005, 2)}, {});
    service().sendInstances(5, 1001, 1, {InstanceID(1001, 8)}, {});

    // The list starts with an unrelated entry because getDeliveredInstances appends to what it is
    // given. Item 1001 comes last although its number is lower, since pages keep their arrival
    // order.
    InstanceIDList delivered{InstanceID(3, 3)};
    EXPECT_TRUE(service().getDeliveredInstances(5, delivered));
    EXPECT_EQ(instancesText(delivered), "3/3 1005/1 1005/2 1001/8");

    InstanceIDList none;
    EXPECT_FALSE(service().getDeliveredInstances(6, none));
    service().forgetDelivery(5);
    EXPECT_FALSE(service().getDeliveredInstances(5, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(SynchronizationServiceTest, PagesOutsideADeliveryAreNotRecorded)
{
    service().startInstances(kAccountID, kOnlineCollection, 1, 12);
    service().sendInstances(0, 1005, 1, {InstanceID(1005, 1)}, {});

    InstanceIDList delivered;
    // The page with id 0 still fills the open collection, as the next check shows, but without
    // startDelivery there is no record to fetch.
    EXPECT_FALSE(service().getDeliveredInstances(0, delivered));
    EXPECT_EQ(contentOf(*service().getCollection()), std::vector<std::string>{"1005: 1/0 [1005/1] nt []"});
}

TEST_F(SynchronizationServiceTest, ACompletedTradeCollectionStaysOpenAndCached)
{
    synchronizeTradeCollection();
    CollectionData* trade = service().getCollection();

    service().complete(0);

    EXPECT_EQ(takeActions(), (std::vector<std::string>{"29 0 false", "54 42t"}));
    EXPECT_EQ(service().getCollection(), trade);
    EXPECT_TRUE(service().isCollectionCurrent());
    // Completion moves the expected mod id, 21 from startInstances, into the collection.
    EXPECT_EQ(trade->getModID(), 21);
    EXPECT_EQ(storedContent("42t"), std::vector<std::string>{"none"}) << "trade collections are never saved";
}

TEST_F(SynchronizationServiceTest, EveryTradeSynchronizationStartsFromANewCollection)
{
    // The first trade collection is given back, not leaked.
    synchronizeTradeCollection();

    service().startInstances(kAccountID, kTradeCollection, 1, 22);

    ASSERT_NE(service().getCollection(), nullptr);
    // The first round left 1005/4 in its collection, so empty content shows that the second did
    // not reuse it.
    EXPECT_TRUE(contentOf(*service().getCollection()).empty());
    EXPECT_EQ(service().getCollection()->getReferenceCount(), 2);
    EXPECT_TRUE(service().isCollectionCurrent());
    EXPECT_EQ(timesListed("42t"), 1);
}

TEST_F(SynchronizationServiceTest, ADiscardedTradeCollectionIsLeftAlone)
{
    synchronizeTradeCollection();
    store().discardTradeCollections();
    EXPECT_FALSE(service().isCollectionCurrent());

    service().sendInstances(0, 1005, 1, {InstanceID(1005, 5)}, {});
    // A page for the discarded collection still requests an update. Reading the queue here means
    // the later check on commands covers complete and setDesired alone, while the one on actions
    // covers all three calls.
    EXPECT_EQ(takeSent(), std::vector<std::string>{"SynchronizationCommand_Update"});
    service().complete(0);
    service().setDesired({{1005, 4}});

    EXPECT_TRUE(takeSent().empty());
    EXPECT_TRUE(takeActions().empty());
}

TEST_F(SynchronizationServiceTest, SetModIDIsSavedAlthoughTheReleaseDeletesTheCollection)
{
    storeOnlineCollection();

    // No collection is open at this point: setModID opens the logged-in account's own, saves it
    // and closes it again.
    service().setModID(31);

    EXPECT_EQ(service().getCollection(), nullptr);
    EXPECT_EQ(storedContent("42").back(), "mod 31");
}

// A screen holds the collection through a whole synchronisation: once the
// service gave its reference back, messages that arrive outside an exchange
// leave the screen's collection and its reference alone.
TEST_F(SynchronizationServiceTest, AClosedCollectionThatAScreenHoldsIsNoLongerTheServices)
{
    storeOnlineCollection();
    CollectionData* held = store().getCollection("42");
    // Mod id 7 and count 2 match the stored record, so the service keeps the collection open until
    // complete gives its reference back.
    service().start(kAccountID, 7, 2);
    ASSERT_EQ(service().getCollection(), held);
    service().complete(0);
    takeActions();
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(service().getCollection(), nullptr);

    // With nothing open this is ignored without an assertion, so the desired quantity stays 0
    // instead of becoming 4.
    service().setDesired({{1005, 4}});
    EXPECT_EQ(contentOf(*held), std::vector<std::string>{"1005: 2/0 [1005/7 1005/9] nt []"});
    EXPECT_HV_ASSERT(service().complete(0), "mCollection");
    EXPECT_HV_ASSERT(service().sendInstances(0, 1005, 1, {InstanceID(1005, 5)}, {}), "mCollection");
    EXPECT_EQ(held->getReferenceCount(), 1);
    EXPECT_EQ(contentOf(*held), std::vector<std::string>{"1005: 2/0 [1005/7 1005/9] nt []"});
    EXPECT_TRUE(takeActions().empty());
    EXPECT_TRUE(store().releaseCollection(held));
}

TEST_F(SynchronizationServiceTest, HandlersOfTheOwnCollectionNeedALoggedInAccount)
{
    ClientApplication::instance()->clearCurrentAccount();
    EXPECT_HV_ASSERT(service().startDelivery(1, 1, 1, false, 0, "", 0, 0), "myAccount");
    // The delivery is already marked as running when the account check fails, so the flag stays
    // set.
    EXPECT_TRUE(service().isDelivering());
    EXPECT_HV_ASSERT(service().removeInstances({}), "myAccount");
    EXPECT_HV_ASSERT(service().setModID(3), "myAccount");
    EXPECT_TRUE(takeSent().empty());
}

TEST_F(SynchronizationServiceTest, CompleteOrAPageWithoutAnOpenCollectionFails)
{
    EXPECT_HV_ASSERT(service().complete(0), "mCollection");
    EXPECT_HV_ASSERT(service().sendInstances(0, 1005, 1, {InstanceID(1005, 1)}, {}), "mCollection");
    EXPECT_TRUE(takeActions().empty());
}

TEST_F(SynchronizationServiceTest, TypesOtherThanOnlineAndTradeAreOffline)
{
    // Zero, a negative number and values on either side of the trade type 3 cover the fallback to
    // "offline".
    const struct {
        int32_t type;
        const char* name;
    } cases[] = {{0, "offline"}, {1, "online"}, {2, "offline"}, {3, "trade"}, {4, "offline"}, {-1, "offline"}};
    for (const auto& testCase : cases)
        EXPECT_EQ(SynchronizationService::getCollectionTypeName(testCase.type), testCase.name) << testCase.type;
}

} // namespace
