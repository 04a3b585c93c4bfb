/*
 * Feeds received synchronization commands to the client and checks the numbered action texts it
 * posts, the commands it sends back and the collection left in the store. A whole exchange runs
 * Start, StartInstances, SendInstances pages and Complete, while a delivery opens with
 * StartDelivery instead. The collection being filled stays open in the shared service until
 * Complete releases it. takeSent and takeActions hand over what has gathered since their last
 * call, so a check that is moved or left out changes what the next one sees. The last two tests go
 * the other way and fill a page from the store with populate.
 */
#include "common/networking/synch_command/synchronizationcommand_addnontradable.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_removeinstances.h"
#include "common/networking/synch_command/synchronizationcommand_removenontradable.h"
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"
#include "common/networking/synch_command/synchronizationcommand_start.h"
#include "common/networking/synch_command/synchronizationcommand_startdelivery.h"
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"
#include "common/synchronization/synchronizationfixture.h"

#include <gtest/gtest.h>

namespace {

using Texts = std::vector<std::string>;

// The reply expected after each step that leaves the exchange waiting for more data. Two pages
// received in a row therefore give this text twice.
const Texts kUpdate = {"SynchronizationCommand_Update"};

class SynchronizationExchangeTest : public SynchronizationTest
{
protected:
    // Account 42's online collection: 1005/7 and 1005/9 (not tradable),
    // 1010/3, mod id 40.
    void storeOwnCollection()
    {
        // The mark on 1005/9 needs the instance and its item to exist first. The result holds
        // three instances in two items, which is why later tests announce a count of 3.
        auto collection = makeCollection("42", kOnlineCollection, kAccountID);
        collection->getItem(1005)->addInstance(1005, 9);
        collection->getItem(1005)->addNonTradableInstance(1005, 9);
        auto item = std::make_unique<CollectionItem>();
        item->setArchetypeID(1010);
        item->addInstance(1010, 3);
        collection->addItem(1010, item);
        collection->setModID(40);
        // A failed ASSERT in a helper returns from the helper only, so the calling test would
        // carry on without its collection.
        ASSERT_TRUE(store().saveCollection(collection.get()));
    }

    static void receiveStart(int32_t count, int32_t modID)
    {
        SynchronizationCommand_Start start;
        start.setAccountID(kAccountID);
        start.setCount(count);
        start.setModID(modID);
        receive(start);
    }

    static void receivePage(int32_t deliveryID, int32_t baseArchetypeID, const InstanceIDList& instances,
                            const InstanceIDList& nonTradable)
    {
        SynchronizationCommand_SendInstances page;
        page.setDeliveryID(deliveryID);
        page.setBaseArchetypeID(baseArchetypeID);
        // Each page built here covers one archetype, and this is the 1 in an action such as "28 77
        // 1 true".
        page.setArchetypeCount(1);
        for (const InstanceID& instance : instances)
            page.addInstance(instance.getArchetypeID(), instance.getInstanceNumber());
        for (const InstanceID& instance : nonTradable)
            page.addNonTradableInstance(instance.getArchetypeID(), instance.getInstanceNumber());
        receive(page);
    }

    static void receiveComplete(int32_t deliveryID)
    {
        SynchronizationCommand_Complete completion;
        completion.setDeliveryID(deliveryID);
        receive(completion);
    }

    // The account's collection as the store holds it now.
    std::vector<std::string> cachedContent()
    {
        // A collection obtained from the store has to be given back with releaseCollection. The
        // texts are built before that, so the pointer is not read after the release.
        CollectionData* collection = store().getCollection("42");
        if (!collection)
            return {"none"};
        const std::vector<std::string> content = contentOf(*collection);
        store().releaseCollection(collection);
        return content;
    }
};

TEST_F(SynchronizationExchangeTest, AWholeSynchronizationFillsAndSavesTheCollection)
{
    // Nothing is stored yet, so a count of 2 with mod id 12 cannot match and the client asks for
    // an update.
    receiveStart(2, 12);
    EXPECT_EQ(takeSent(), kUpdate);

    SynchronizationCommand_StartInstances startInstances;
    startInstances.setAccountID(kAccountID);
    startInstances.setCollectionType(kOnlineCollection);
    startInstances.setArchetypeCount(2);
    startInstances.setCollectionModID(12);
    receive(startInstances);
    EXPECT_EQ(takeActions(), Texts{"27 42 online 2"});
    EXPECT_EQ(takeSent(), kUpdate);

    // The second non-tradable instance has no item to mark.
    receivePage(0, 1005, {InstanceID(1005, 7), InstanceID(1005, 9)}, {InstanceID(1005, 9), InstanceID(2000, 1)});
    receivePage(0, 1010, {InstanceID(1010, 3)}, {});
    // The pages carry delivery id 0 because they belong to a plain synchronization. The unmatched
    // mark for 2000/1 neither stops the page nor changes its action.
    EXPECT_EQ(takeActions(), (Texts{"28 0 1 false", "28 0 1 false"}));
    EXPECT_EQ(takeSent(), (Texts{kUpdate[0], kUpdate[0]}));

    receiveComplete(0);
    EXPECT_EQ(takeActions(), Texts{"29 0 false"});
    EXPECT_TRUE(takeSent().empty());
    EXPECT_EQ(service().getCollection(), nullptr) << "released and deleted";
    // Each item reads as owned count, slash, desired count, then its instances and its
    // non-tradable ones. The count for 1005 is 2/0: two instances held and none desired. Mark
    // 2000/1 has left no trace, and mod id 12 comes from StartInstances.
    EXPECT_EQ(storedContent("42"),
              (Texts{"1005: 2/0 [1005/7 1005/9] nt [1005/9]", "1010: 1/0 [1010/3] nt []", "mod 12"}));

    // The next start finds the collection in step and confirms it.
    receiveStart(3, 12);
    // Count 3 and mod id 12 now equal what was just saved, so no pages are requested. The
    // collection is nevertheless opened and stays open until the Complete below.
    EXPECT_EQ(takeSent(), Texts{"SynchronizationCommand_Complete 0"});
    ASSERT_NE(service().getCollection(), nullptr);
    receiveComplete(0);
    EXPECT_EQ(takeActions(), Texts{"29 0 false"});
    EXPECT_EQ(service().getCollection(), nullptr);
}

TEST_F(SynchronizationExchangeTest, ADeliveryAddsAndRecordsItsInstances)
{
    storeOwnCollection();
    SynchronizationCommand_StartDelivery startDelivery;
    startDelivery.setDeliveryID(77);
    startDelivery.setArchetypeCount(1);
    startDelivery.setCollectionModID(41);
    startDelivery.setSilent(true);
    startDelivery.setTransactionID(5);
    startDelivery.setTransactionSource("shop");
    startDelivery.setTransactionSourceID(6);
    startDelivery.setTransactionSourceID2(300);
    receive(startDelivery);
    EXPECT_EQ(takeActions(), Texts{"30 77 1 true 5 shop 6 300"});
    EXPECT_EQ(takeSent(), kUpdate);
    // The announced mod id 41 is not on the open collection yet. It reads 0 here, and 41 is found
    // in the store after completion.
    EXPECT_EQ(service().getCollection()->getModID(), 0);

    receivePage(77, 1010, {InstanceID(1010, 1), InstanceID(1010, 2)}, {});
    EXPECT_EQ(takeActions(), Texts{"28 77 1 true"});
    EXPECT_EQ(takeSent(), kUpdate);

    receiveComplete(77);
    EXPECT_EQ(takeActions(), Texts{"29 77 true"});
    EXPECT_TRUE(takeSent().empty());
    EXPECT_FALSE(service().isDelivering());
    EXPECT_FALSE(service().isSilent());

    InstanceIDList delivered;
    // The instances stay available under delivery id 77 after the delivery has ended. Only the two
    // new ones are recorded, not 1010/3, which was owned before.
    EXPECT_TRUE(service().getDeliveredInstances(77, delivered));
    EXPECT_EQ(instancesText(delivered), "1010/1 1010/2");
    // A delivery adds to what is there: 1010 goes from one instance to three, with the new ones
    // behind the old, and 1005 keeps its mark.
    EXPECT_EQ(storedContent("42"), (Texts{"1005: 2/0 [1005/7 1005/9] nt [1005/9]",
                                          "1010: 3/0 [1010/3 1010/1 1010/2] nt []", "mod 41"}));
}

TEST_F(SynchronizationExchangeTest, RemovedInstancesLeaveTheCollectionAndItsMarks)
{
    storeOwnCollection();
    SynchronizationCommand_RemoveInstances removal;
    removal.addInstance(1005, 9);
    removal.addInstance(1010, 3);
    // No item 3000 exists. The instance is still named in the posted action, but the stored
    // content shows no effect from it.
    removal.addInstance(3000, 1);
    receive(removal);

    EXPECT_EQ(takeActions(), Texts{"31 [1005/9 1010/3 3000/1]"});
    EXPECT_TRUE(takeSent().empty());
    // Removing 1005/9 also takes away its non-tradable mark. Item 1010 stays in the collection
    // with 0 instances, and the mod id remains 40.
    EXPECT_EQ(storedContent("42"), (Texts{"1005: 1/0 [1005/7] nt []", "1010: 0/0 [] nt []", "mod 40"}));

    receive(SynchronizationCommand_RemoveInstances());
    EXPECT_EQ(takeActions(), Texts{"31 []"});
}

TEST_F(SynchronizationExchangeTest, SetDesiredChangesOnlyAnOpenCollection)
{
    SynchronizationCommand_SetDesired desired;
    desired.addDesired(1005, 4);
    desired.addDesired(2000, 2);

    // With nothing open the command has no effect, and it does not create a collection to hold the
    // wishes.
    receive(desired);
    EXPECT_EQ(cachedContent(), Texts{"none"});

    storeOwnCollection();
    // Count 3 and mod id 40 match the stored collection, so this start opens it without any pages
    // having to follow.
    receiveStart(3, 40);
    receive(desired);
    // Item 2000 did not exist and is created with 0 owned and 2 desired. For 1005 only the desired
    // count changes, from 0 to 4.
    EXPECT_EQ(cachedContent(), (Texts{"1005: 2/4 [1005/7 1005/9] nt [1005/9]", "1010: 1/0 [1010/3] nt []",
                                      "2000: 0/2 [] nt []"}));
}

TEST_F(SynchronizationExchangeTest, NonTradableMarksChangeTheOwnersStoredCollection)
{
    storeOwnCollection();
    SynchronizationCommand_AddNonTradable mark;
    mark.setAccountID(kAccountID);
    mark.addInstance(1010, 3);
    // Marks are kept as a list without a check for duplicates, so marking 1010/3 twice stores it
    // twice. The single removal below then takes away just one of them.
    mark.addInstance(1010, 3);
    mark.addInstance(2000, 1);
    receive(mark);
    EXPECT_EQ(cachedContent()[1], "1010: 1/0 [1010/3] nt [1010/3 1010/3]");

    SynchronizationCommand_RemoveNonTradable unmark;
    unmark.setAccountID(kAccountID);
    unmark.addInstance(1010, 3);
    unmark.addInstance(2000, 1);
    receive(unmark);
    EXPECT_EQ(cachedContent()[1], "1010: 1/0 [1010/3] nt [1010/3]");

    // The same removal for account 43 must leave account 42 alone. If the account were ignored,
    // the one remaining mark would disappear here.
    unmark.setAccountID(43);
    receive(unmark);
    EXPECT_EQ(cachedContent()[1], "1010: 1/0 [1010/3] nt [1010/3]");
    EXPECT_EQ(storedContent("42")[1], "1010: 1/0 [1010/3] nt [1010/3]");
}

TEST_F(SynchronizationExchangeTest, PopulatedPagesChainWithoutGapsOrOverlaps)
{
    storeOwnCollection();
    // A page starts at the first owned archetype at or after first, and next is where the
    // following page begins, or -1 at the end. From 0 with count 1 the page holds 1005 and next is
    // 1010; from 1006 the gap is skipped and the base becomes 1010. Count 0 takes nothing but
    // still reports 1005 as next.
    const struct {
        int32_t first;
        int32_t count;
        int32_t next;
        int32_t base;
        const char* instances;
        const char* nonTradable;
    } cases[] = {
        {0, 1, 1010, 1005, "1005/7 1005/9", "1005/9"},
        {1010, 1, -1, 1010, "1010/3", ""},
        {1006, 5, -1, 1010, "1010/3", ""},
        {0, 0, 1005, 1005, "", ""},
        {1011, 2, -1, 555, "", ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::to_string(testCase.first) + " " + std::to_string(testCase.count));
        SynchronizationCommand_SendInstances page;
        page.setOwnerAccountID(kAccountID);
        // The value 555 shows whether populate sets the base. It survives in the last case, where
        // no archetype at or after 1011 exists.
        page.setBaseArchetypeID(555);
        EXPECT_EQ(page.populate(testCase.first, testCase.count), testCase.next);
        EXPECT_EQ(page.getBaseArchetypeID(), testCase.base);
        // The page reports the requested count, not the number found: 5 from 1006, although only
        // 1010 is there.
        EXPECT_EQ(page.getArchetypeCount(), testCase.count);
        EXPECT_EQ(instancesText(page.getInstances()), testCase.instances);
        EXPECT_EQ(instancesText(page.getNonTradableInstances()), testCase.nonTradable);
    }
}

TEST_F(SynchronizationExchangeTest, PopulatingWithoutACollectionLogsAndEnds)
{
    SynchronizationCommand_SendInstances page;
    page.setOwnerAccountID(43);
    // The missing collection shows as -1, the same value that ends a chain of pages, so the log
    // entry is what tells the two apart.
    EXPECT_EQ(page.populate(0, 10), -1);
    EXPECT_EQ(page.getArchetypeCount(), 10);
    EXPECT_EQ(mLogs.read("hv_error.log"),
              "caught exception in SynchronziationCommand_SendInstances::populate: collection\n");
}

} // namespace
