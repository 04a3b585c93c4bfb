#pragma once

#include "common/networking/networkcommand.h"
#include "common/property/instanceid.h"

#include <cstdint>
#include <functional>
#include <string>

class CollectionItem;

// The base of the messages that keep the collection of the logged-in account
// in step with the game service. Each layer of a synchronisation command
// writes its own header with the most derived class's id and version, so a
// command begins with its class id and version three times (its own layer,
// this one and the network command's) before its fields. A received command
// acts on the synchronisation service or the collection store when executed.
class SynchronizationCommand : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 82;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "SynchronizationCommand"; }

    NetworkCommand* clone() const override;
    void getCommandName(std::string& text) const override { text += "Synchronization Command"; }

protected:
    // Reads this layer's header into version, then the inner layers; false
    // at the first header that fails.
    bool readLayers(BinaryStream& stream, int32_t& version);
    // Writes this layer's header, then the inner layers'.
    BinaryStream& writeLayers(BinaryStream& stream) const;

    // "Instance: (archetype id, instance number)" and a line feed.
    static void describeInstance(std::string& text, const InstanceID& instance);
    static void describeInstances(std::string& text, const InstanceIDList& instances);
    // "AccountID: id" followed by the instances.
    static void describeMarkedInstances(std::string& text, int32_t accountID, const InstanceIDList& instances);

    // Applies the mark to the item of each instance's archetype in the first
    // stored collection of the owner, skipping instances of archetypes that
    // have no item; nothing when the owner has no collection. The store then
    // saves its collections.
    static void markInstances(int32_t ownerAccountID, const InstanceIDList& instances,
                              const std::function<void(CollectionItem& item, const InstanceID& instance)>& mark);
};
