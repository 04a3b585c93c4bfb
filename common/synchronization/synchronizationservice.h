#pragma once

#include "common/property/instanceid.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CollectionData;
class CollectionItem;
class NetworkCommand;

// Pairs of archetype id and the quantity of it that the player wants.
using DesiredQuantityList = std::vector<std::pair<int32_t, int32_t>>;

// Keeps the client's copy of a player's collection in step with the game
// service, which owns the truth about the cards a player has. Each received
// synchronisation message calls one handler here; the handler changes the
// collection through the collection store, answers the service with an
// update request or a completion, and posts display actions for the user
// interface. The collection of an account has the account id in decimal as
// its id, followed by "t" for the account's trade collection. One instance,
// created on first use.
class SynchronizationService
{
public:
    // Receives each command the service sends; the command belongs to the
    // sender and lives only for the call.
    using CommandSink = std::function<void(NetworkCommand& command)>;

    static SynchronizationService* instance();
    // The open collection is left to the collection store, which owns it.
    virtual ~SynchronizationService();
    SynchronizationService(const SynchronizationService&) = delete;
    SynchronizationService& operator=(const SynchronizationService&) = delete;

    // "online" for 1, "trade" for 3, "offline" for every other type.
    static std::string getCollectionTypeName(int32_t collectionType);

    // Opens the account's collection of the type, holding one reference: the
    // stored one, or a new empty one that is cached and saved. A trade
    // collection always starts anew (the service's own previous one is given
    // back) and stays open, holding a further reference, until the store
    // discards trade collections.
    void openCollection(int32_t accountID, int32_t collectionType);
    // Gives the open collection back and forgets it, unless it is a trade
    // collection, whether or not other holders keep it alive.
    void closeCollection();
    // Whether the open collection is the one the store has under its key.
    bool isCollectionCurrent() const;
    // Asks the game service for the next step of the synchronisation.
    void requestUpdate();

    // The handlers of the received messages.
    void start(int32_t accountID, int32_t modID, int32_t count);
    void startInstances(int32_t accountID, int32_t collectionType, int32_t archetypeCount, int32_t collectionModID);
    void startDelivery(int32_t deliveryID, int32_t archetypeCount, int32_t collectionModID, bool silent,
                       int32_t transactionID, const std::string& transactionSource, int32_t transactionSourceID,
                       int32_t transactionSourceID2);
    // The base archetype id of the page plays no part.
    void sendInstances(int32_t deliveryID, int32_t baseArchetypeID, int32_t archetypeCount,
                       const InstanceIDList& instances, const InstanceIDList& nonTradableInstances);
    void complete(int32_t deliveryID);
    void removeInstances(const InstanceIDList& instances);
    // Only on a collection that is open and current.
    void setDesired(const DesiredQuantityList& quantities);
    void setModID(int32_t modID);

    // Appends the instances recorded for the delivery; false when there are
    // none.
    bool getDeliveredInstances(int32_t deliveryID, InstanceIDList& instances) const;
    void forgetDelivery(int32_t deliveryID);

    CollectionData* getCollection() const { return mCollection; }
    const std::string& getCollectionKey() const { return mCollectionKey; }
    int32_t getCollectionType() const { return mCollectionType; }
    bool isDelivering() const { return mDelivering; }
    int32_t getExpectedModID() const { return mExpectedModID; }
    bool isSilent() const { return mSilent; }

    // Commands go to the client application unless a sink is set; an empty
    // sink restores that.
    void setCommandSink(CommandSink sink) { mCommandSink = std::move(sink); }

private:
    SynchronizationService() = default;

    // A trade collection that the store no longer holds under its key is
    // left alone.
    bool isStaleTradeCollection() const;
    // Gives back the two references the service holds on the trade
    // collection it opened, which the caller then drops from the cache.
    void releaseOwnTradeReferences();
    CollectionData& requireCollection() const;
    // The id of the logged-in account.
    static int32_t requireCurrentAccountID();
    // The collection's item of the archetype, added when missing.
    CollectionItem& itemFor(int32_t archetypeID);
    void send(NetworkCommand& command);

    CollectionData* mCollection = nullptr;
    std::string mCollectionKey;
    int32_t mCollectionType = 0;
    bool mDelivering = false;
    int32_t mExpectedModID = -1;
    bool mSilent = false;
    std::map<int32_t, InstanceIDList> mDeliveries;
    CommandSink mCommandSink;

    static SynchronizationService* sInstance;
};
