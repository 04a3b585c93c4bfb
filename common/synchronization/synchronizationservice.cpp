/*
 * Brings a local card collection up to date from instances that arrive in pages, answering each
 * page with a request for the next. A start call opens the collection, sets its mod id to 0 and
 * announces the run; pages then add instances, and completion writes the expected mod id, saves
 * and announces the end. The open collection, its key and type, the expected mod id and the
 * delivery and silent flags are shared by these calls, so their order matters. Online collections
 * are released when a run completes, while a trade collection stays open and is skipped once the
 * store no longer holds it.
 */
#include "common/synchronization/synchronizationservice.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_update.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

#include <memory>

SynchronizationService* SynchronizationService::sInstance = nullptr;

namespace {

// Display-action types posted by the service.
constexpr int32_t kSynchronizationStartedAction = 27;
constexpr int32_t kInstancesReceivedAction = 28;
constexpr int32_t kSynchronizationCompletedAction = 29;
constexpr int32_t kDeliveryStartedAction = 30;
constexpr int32_t kInstancesRemovedAction = 31;
constexpr int32_t kTradeCollectionCompletedAction = 54;

// Callers create the action with new and hand it over here; none of them touches or deletes it
// afterwards.
void post(DisplayAction* action)
{
    ClientApplication::instance()->postDisplayAction(action);
}

} // namespace

SynchronizationService* SynchronizationService::instance()
{
    if (!sInstance)
        sInstance = new SynchronizationService;
    return sInstance;
}

SynchronizationService::~SynchronizationService()
{
    // Clearing the pointer lets the next instance() call build a new service instead of returning
    // the destroyed one.
    if (sInstance == this)
        sInstance = nullptr;
}

std::string SynchronizationService::getCollectionTypeName(int32_t collectionType)
{
    switch (collectionType) {
    case kOnlineCollection:
        return "online";
    case kTradeCollection:
        return "trade";
    default:
        return "offline";
    }
}

// Leaves mCollection pointing at the store's collection for the account, creating it if needed. An
// online collection is reused, but a trade collection is discarded and built anew on each call.
// Type and key change even when the collection can't be added to the store, and then mCollection
// is null: online callers run into the assertion in requireCollection, while a trade collection
// counts as stale and is skipped.
void SynchronizationService::openCollection(int32_t accountID, int32_t collectionType)
{
    const bool trade = collectionType == kTradeCollection;
    // Has to be noted before the type and pointer are overwritten below: it tells whether the
    // trade collection found in the store is the one this service already holds.
    CollectionData* previousTrade = mCollectionType == kTradeCollection ? mCollection : nullptr;
    mCollectionType = collectionType;
    // The suffix keeps the two collections of an account apart in the store: account 17 has "17"
    // online and "17t" for trade.
    mCollectionKey = std::to_string(accountID) + (trade ? "t" : "");

    CollectionDB* store = CollectionDB::instance();
    mCollection = store->getCollection(mCollectionKey);
    if (mCollection && trade) {
        if (mCollection == previousTrade)
            releaseOwnTradeReferences();
        store->removeFromCache(mCollection);
        mCollection = nullptr;
    }

    const Account* account = AccountRegistry::instance()->find(accountID);
    const std::string ownerName = account ? account->getDisplayName() : std::string();
    const std::string collectionName =
        account ? ownerName + (trade ? "'s Trade Collection" : "'s Online Collection") : mCollectionKey;

    if (!mCollection) {
        auto created = std::make_unique<CollectionData>();
        created->setCollectionID(mCollectionKey);
        created->setOwnerAccountID(accountID);
        created->setCollectionType(collectionType);
        // On failure the unique_ptr still owns the new collection and frees it; it is released to
        // mCollection only once the store has accepted it.
        if (!store->addToCache(created.get()))
            return;
        mCollection = created.release();
        store->saveAll();
        if (trade)
            mCollection->addReference();
    }
    // Set for reused collections too, so a changed display name is picked up at the next opening.
    // For an account named Ann the trade collection is called "Ann's Trade Collection"; for an
    // unknown account the key serves as the name and the owner name is empty.
    mCollection->setCollectionName(collectionName);
    mCollection->setOwnerAccountName(ownerName);
}

void SynchronizationService::closeCollection()
{
    // A trade collection stays open after its run, so that setDesired can still write to it.
    if (mCollectionType == kTradeCollection || !mCollection)
        return;
    // Forgotten with the service's reference, also when a screen's reference
    // keeps the collection alive: the screen's release may delete it at any
    // time, and a later page, completion or want list would then write into
    // a deleted collection, or a second completion would give back the
    // screen's reference in place of the service's.
    CollectionDB::instance()->releaseCollection(mCollection);
    mCollection = nullptr;
    mCollectionKey.clear();
    mCollectionType = 0;
}

bool SynchronizationService::isCollectionCurrent() const
{
    if (!mCollection)
        return false;
    CollectionDB* store = CollectionDB::instance();
    CollectionData* stored = store->getCollection(mCollectionKey);
    if (!stored)
        return false;
    // Compared before the release, because giving back the reference may delete the stored
    // collection. The lookup and the release balance, so asking doesn't change the reference
    // count.
    const bool current = stored == mCollection;
    store->releaseCollection(stored);
    return current;
}

void SynchronizationService::requestUpdate()
{
    SynchronizationCommand_Update update;
    send(update);
}

void SynchronizationService::start(int32_t accountID, int32_t modID, int32_t count)
{
    openCollection(accountID, kOnlineCollection);
    const CollectionData& collection = requireCollection();
    // Both values must match to skip the transfer. A collection with 120 cards and mod id 7 is
    // accepted for (7, 120), but after an interrupted run its mod id is 0 and the transfer starts
    // over, even if the count happens to fit.
    if (collection.getTotalQuantityOwned() == count && collection.getModID() == modID) {
        mExpectedModID = modID;
        SynchronizationCommand_Complete completion;
        send(completion);
        // Returns with the collection still open, since complete() needs it and takes
        // mExpectedModID from here. On the other path it is closed, and the start call that
        // follows opens it again.
        return;
    }
    requestUpdate();
    closeCollection();
}

void SynchronizationService::startInstances(int32_t accountID, int32_t collectionType, int32_t archetypeCount,
                                            int32_t collectionModID)
{
    openCollection(accountID, collectionType);
    if (!isStaleTradeCollection()) {
        CollectionData& collection = requireCollection();
        collection.setCollectionType(collectionType);
        // Mod id 0 marks the content as incomplete until complete() stores the expected one. It is
        // set before the instances are cleared, so a half-filled collection never carries a valid
        // mod id.
        collection.setModID(0);
        mExpectedModID = collectionModID;
        collection.clearAllInstances();
        auto* started = new DisplayAction(kSynchronizationStartedAction);
        started->addArg(accountID);
        started->addArg(getCollectionTypeName(collectionType));
        started->addArg(archetypeCount);
        post(started);
    }
    // Sent for a stale trade collection as well: the pages keep coming and are dropped one by one.
    requestUpdate();
}

void SynchronizationService::startDelivery(int32_t deliveryID, int32_t archetypeCount, int32_t collectionModID,
                                           bool silent, int32_t transactionID, const std::string& transactionSource,
                                           int32_t transactionSourceID, int32_t transactionSourceID2)
{
    mDelivering = true;
    openCollection(requireCurrentAccountID(), kOnlineCollection);
    if (!isStaleTradeCollection()) {
        // Unlike startInstances, a delivery doesn't clear the instances; its pages are added to
        // what the account already owns.
        requireCollection().setModID(0);
        mExpectedModID = collectionModID;
        mSilent = silent;
        auto* started = new DisplayAction(kDeliveryStartedAction);
        started->addArg(deliveryID);
        started->addArg(archetypeCount);
        started->addArg(silent);
        started->addArg(transactionID);
        started->addArg(transactionSource);
        started->addArg(transactionSourceID);
        started->addArg(transactionSourceID2);
        post(started);
    }
    requestUpdate();
}

void SynchronizationService::sendInstances(int32_t deliveryID, int32_t /*baseArchetypeID*/, int32_t archetypeCount,
                                           const InstanceIDList& instances,
                                           const InstanceIDList& nonTradableInstances)
{
    if (!isStaleTradeCollection()) {
        CollectionData& collection = requireCollection();
        for (const InstanceID& instance : instances)
            itemFor(instance.getArchetypeID()).addInstance(instance);
        if (mDelivering) {
            // Pages of one delivery add up under its id: 60 instances and then 15 for delivery 8
            // leave 75 in the entry. They stay there after completion, until forgetDelivery is
            // called.
            InstanceIDList& delivered = mDeliveries[deliveryID];
            delivered.insert(delivered.end(), instances.begin(), instances.end());
        }
        // Runs after the instances have been added, so that the items of this page exist. A
        // non-tradable instance whose archetype has no item is skipped rather than given a new
        // one.
        for (const InstanceID& instance : nonTradableInstances) {
            if (CollectionItem* item = collection.getItem(instance.getArchetypeID()))
                item->addNonTradableInstance(instance);
        }
        auto* received = new DisplayAction(kInstancesReceivedAction);
        received->addArg(deliveryID);
        received->addArg(archetypeCount);
        received->addArg(mSilent);
        post(received);
    }
    requestUpdate();
}

void SynchronizationService::complete(int32_t deliveryID)
{
    if (isStaleTradeCollection())
        return;
    CollectionData& collection = requireCollection();
    mDelivering = false;
    // Written before saveAll, so the stored collection counts as up to date only when all its
    // pages are in.
    collection.setModID(mExpectedModID);
    CollectionDB::instance()->saveAll();
    auto* completed = new DisplayAction(kSynchronizationCompletedAction);
    completed->addArg(deliveryID);
    completed->addArg(mSilent);
    post(completed);
    if (collection.getCollectionType() == kTradeCollection) {
        auto* tradeCompleted = new DisplayAction(kTradeCollectionCompletedAction);
        tradeCompleted->addArg(collection.getCollectionID());
        post(tradeCompleted);
    }
    mSilent = false;
    // Must come last: the release may delete an online collection, and the reference above would
    // then dangle.
    closeCollection();
}

void SynchronizationService::removeInstances(const InstanceIDList& instances)
{
    openCollection(requireCurrentAccountID(), kOnlineCollection);
    const CollectionData& collection = requireCollection();
    for (const InstanceID& instance : instances) {
        if (CollectionItem* item = collection.getItem(instance.getArchetypeID()))
            item->removeInstance(instance);
    }
    // Saved before closing, for the release may delete the collection. The action posted
    // afterwards carries the whole list passed in, including instances for which no item was
    // found.
    CollectionDB::instance()->saveAll();
    closeCollection();
    auto* removed = new DisplayAction(kInstancesRemovedAction);
    removed->addArg(instances);
    post(removed);
}

// Opens nothing itself and writes to whichever collection is open. After an online run has
// completed there is none, and the call does nothing.
void SynchronizationService::setDesired(const DesiredQuantityList& quantities)
{
    // A trade collection that the store discarded is gone.
    if (!mCollection || isStaleTradeCollection())
        return;
    for (const auto& [archetypeID, quantity] : quantities)
        itemFor(archetypeID).setQuantityDesired(quantity);
}

void SynchronizationService::setModID(int32_t modID)
{
    openCollection(requireCurrentAccountID(), kOnlineCollection);
    requireCollection().setModID(modID);
    // Saved at once: the release may delete the collection.
    CollectionDB::instance()->saveAll();
    closeCollection();
}

bool SynchronizationService::getDeliveredInstances(int32_t deliveryID, InstanceIDList& instances) const
{
    const auto found = mDeliveries.find(deliveryID);
    if (found == mDeliveries.end())
        return false;
    // Appends to the caller's list without emptying it, and leaves it untouched when the delivery
    // is unknown.
    instances.insert(instances.end(), found->second.begin(), found->second.end());
    return true;
}

void SynchronizationService::forgetDelivery(int32_t deliveryID)
{
    mDeliveries.erase(deliveryID);
}

// Gives back two references: the one getCollection has just taken in openCollection, and the one
// the service has held since it created the collection. It is right only at that point, with
// mCollection set to the service's own trade collection.
void SynchronizationService::releaseOwnTradeReferences()
{
    CollectionDB* store = CollectionDB::instance();
    store->releaseCollection(mCollection);
    store->releaseCollection(mCollection);
}

bool SynchronizationService::isStaleTradeCollection() const
{
    return mCollectionType == kTradeCollection && !isCollectionCurrent();
}

// The reference is borrowed and holds only until the next closeCollection or openCollection.
CollectionData& SynchronizationService::requireCollection() const
{
    hv_assert(mCollection);
    return *mCollection;
}

int32_t SynchronizationService::requireCurrentAccountID()
{
    const Account* myAccount = ClientApplication::instance()->getCurrentAccount();
    hv_assert(myAccount);
    return myAccount->getID();
}

CollectionItem& SynchronizationService::itemFor(int32_t archetypeID)
{
    return requireCollection().itemFor(archetypeID);
}

void SynchronizationService::send(NetworkCommand& command)
{
    // A sink, when set, gets the commands instead of the application. The callers pass commands
    // that live on their stack, so a sink has to finish with the command before it returns and
    // must not keep the reference.
    if (mCommandSink)
        mCommandSink(command);
    else
        ClientApplication::instance()->sendCommand(&command);
}
