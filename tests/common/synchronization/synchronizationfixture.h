#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/networking/synch_command/synchronizationcommand.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/property/collectionstorefixture.h"
#include "common/synchronization/synchronizationservice.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The synchronisation service on a temporary collection store, with account
// 42 ("ann") logged in. The service's commands are kept as they are sent.
class SynchronizationTest : public CollectionStoreTest
{
protected:
    static constexpr int32_t kAccountID = 42;

    void SetUp() override
    {
        CollectionStoreTest::SetUp();
        AccountRegistry::instance()->findOrCreate(kAccountID)->setName("ann");
        ClientApplication::instance()->setCurrentAccount(kAccountID);
        service().setCommandSink(
            [this](NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }

    void TearDown() override
    {
        delete SynchronizationService::instance();
        delete ClientApplication::instance();
        AccountRegistry::destroyInstance();
        CollectionStoreTest::TearDown();
    }

    static SynchronizationService& service() { return *SynchronizationService::instance(); }

    // The commands sent since the last call, by class name; a completion
    // also names its delivery id.
    std::vector<std::string> takeSent()
    {
        std::vector<std::string> names;
        for (const auto& command : mSent) {
            names.push_back(command->getClassName());
            if (const auto* completion = dynamic_cast<const SynchronizationCommand_Complete*>(command.get()))
                names.back() += " " + std::to_string(completion->getDeliveryID());
        }
        mSent.clear();
        return names;
    }

    // The display actions posted since the last call: the type and each
    // argument, separated by spaces; instances as archetype/number.
    static std::vector<std::string> takeActions()
    {
        std::vector<std::string> actions;
        DisplayActionList& queue = ClientApplication::instance()->getDisplayActionQueue();
        for (const DisplayAction* action : queue) {
            std::string text = std::to_string(action->getType());
            for (size_t i = 0; i < action->getNumArgs(); ++i)
                text += " " + argumentText(action->getArg(i));
            actions.push_back(text);
        }
        ClientApplication::instance()->clearDisplayActions();
        return actions;
    }

    // Each item as "archetype: owned/desired [instances] nt [non-tradable]".
    static std::vector<std::string> contentOf(const CollectionData& collection)
    {
        std::vector<std::string> items;
        for (const auto& [archetypeID, item] : collection.getItems()) {
            items.push_back(std::to_string(archetypeID) + ": " + std::to_string(item->getQuantityOwned()) + "/"
                            + std::to_string(item->getQuantityDesired()) + " ["
                            + instancesText(item->getInstances()) + "] nt [" +
                            instancesText(item->getNonTradableInstances()) + "]");
        }
        return items;
    }

    static std::string instancesText(const InstanceIDList& instances)
    {
        std::string text;
        for (const InstanceID& instance : instances) {
            if (!text.empty())
                text += " ";
            text += std::to_string(instance.getArchetypeID()) + "/" + std::to_string(instance.getInstanceNumber());
        }
        return text;
    }

    // The command as the service would deliver it: archived, created by its
    // class id, read back and executed.
    static void receive(const SynchronizationCommand& sent)
    {
        BinaryStream stream;
        load(stream, archiveBytes(sent));
        int32_t classID = 0;
        ASSERT_TRUE(stream.peekInt(classID));
        std::unique_ptr<NetworkCommand> received(
            dynamic_cast<NetworkCommand*>(ComponentFactory::instance().create(classID)));
        ASSERT_NE(received, nullptr);
        ASSERT_TRUE(received->reconstructComponentFromData(stream));
        EXPECT_TRUE(received->execute());
    }

    // The stored record of the key, read by a fresh store.
    std::vector<std::string> storedContent(const std::string& collectionID)
    {
        CollectionDB::destroyInstance();
        CollectionData* stored = store().getCollection(collectionID);
        if (!stored)
            return {"none"};
        std::vector<std::string> content = contentOf(*stored);
        content.push_back("mod " + std::to_string(stored->getModID()));
        store().releaseCollection(stored);
        return content;
    }

private:
    static std::string argumentText(const ValueData& value)
    {
        if (value.isBooleanValue())
            return value.getBooleanText();
        if (value.isInstanceIDListValue())
            return "[" + instancesText(value.getValueAsInstanceIDList()) + "]";
        return value.toString();
    }

    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
