/*
 * Pins the archive bytes, the texts and the copy rules of the synchronization commands. One table,
 * commandCases, holds a filled command per class with its expected texts, and most tests loop over
 * it, so a new row is picked up by those loops. Reading goes through readBack, which lets the
 * component factory choose the class from the leading id; the factories must therefore be
 * registered first, which the fixture does. Derived commands write their header three times and
 * then their fields, and hand-written byte arrays fix that layout for current and older versions.
 */
#include "common/all/componentfactory.h"
#include "common/networking/synch_command/synchronizationcommand.h"
#include "common/networking/synch_command/synchronizationcommand_addnontradable.h"
#include "common/networking/synch_command/synchronizationcommand_complete.h"
#include "common/networking/synch_command/synchronizationcommand_processbulkfulfillment.h"
#include "common/networking/synch_command/synchronizationcommand_processfulfillment.h"
#include "common/networking/synch_command/synchronizationcommand_removeinstances.h"
#include "common/networking/synch_command/synchronizationcommand_removenontradable.h"
#include "common/networking/synch_command/synchronizationcommand_sendinstances.h"
#include "common/networking/synch_command/synchronizationcommand_setdesired.h"
#include "common/networking/synch_command/synchronizationcommand_setmodid.h"
#include "common/networking/synch_command/synchronizationcommand_start.h"
#include "common/networking/synch_command/synchronizationcommand_startdelivery.h"
#include "common/networking/synch_command/synchronizationcommand_startinstances.h"
#include "common/networking/synch_command/synchronizationcommand_update.h"
#include "testsupport/assertions.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CommandPointer = std::unique_ptr<SynchronizationCommand>;

// Reads the bytes into a command created by the class id they begin with;
// complete when the read succeeded and took every byte.
CommandPointer readBack(const std::vector<uint8_t>& bytes, bool& complete)
{
    BinaryStream stream;
    load(stream, bytes);
    int32_t classID = 0;
    complete = false;
    // Peeking leaves the id in the stream, because the command reads its own header, id included,
    // in the call below.
    if (!stream.peekInt(classID))
        return nullptr;
    // The cast gives null when the created component is no synchronization command.
    CommandPointer command(dynamic_cast<SynchronizationCommand*>(ComponentFactory::instance().create(classID)));
    // The null test has to come first. Leftover bytes count as a failure even when the read itself
    // succeeded, so a reader that stops short of the last field is caught.
    complete = command && command->reconstructComponentFromData(stream) && !stream.hasMoreData();
    // A command whose read failed is still returned, so a non-null result proves nothing; callers
    // check the flag.
    return command;
}

// A command of every class with its fields filled, and its texts.
struct CommandCase {
    const char* className;
    std::function<SynchronizationCommand*()> make;
    std::string description;
    std::string commandName;
};

// Builds the whole table anew on each call. Each row keeps a function instead of an object, so a
// test gets a fresh command every time and owns it. The expected texts are exact, including places
// where a title runs straight into the first field without a separator.
std::vector<CommandCase> commandCases()
{
    return {
        {"SynchronizationCommand", [] { return new SynchronizationCommand; }, "", "Synchronization Command"},
        {"SynchronizationCommand_Start",
         [] {
             // The description shows none of these three values, so the byte comparisons are what
             // covers them. The mod id of -1 brings in a negative number.
             auto* command = new SynchronizationCommand_Start;
             command->setCount(12);
             command->setModID(-1);
             command->setAccountID(42);
             return command;
         },
         "Start Synchronization Command", "Start Synchronization Command"},
        {"SynchronizationCommand_StartInstances",
         [] {
             auto* command = new SynchronizationCommand_StartInstances;
             command->setAccountID(42);
             command->setCollectionType(3);
             command->setArchetypeCount(250);
             command->setCollectionModID(19);
             return command;
         },
         "Account ID: 42\nCollection Type: 3\nArchetype Count: 250\nCollection Mod ID: 19\n",
         "Start Instances Synchronization Command"},
        {"SynchronizationCommand_SendInstances",
         [] {
             auto* command = new SynchronizationCommand_SendInstances;
             command->setDeliveryID(4);
             command->setBaseArchetypeID(1005);
             command->setArchetypeCount(2);
             // The description names the archetypes but not the instance numbers 7 and 1.
             command->addInstance(1005, 7);
             command->addInstance(1010, 1);
             // Marks an instance already added above, so archetype 1010 appears in both sections
             // of the description.
             command->addNonTradableInstance(1010, 1);
             return command;
         },
         "SendInstances Command\nDelivery ID: 4\nBase ArchetypeID: 1005\nArchetype Count: 2\nArchetype: 1005\n"
         "Archetype: 1010\nNonTradableInstances: \nArchetype: 1010\n",
         "Send Instances Synchronization Command"},
        {"SynchronizationCommand_Complete",
         [] {
             auto* command = new SynchronizationCommand_Complete;
             command->setDeliveryID(77);
             return command;
         },
         "Complete Synchronization CommandDeliveryID: 77\n", "Complete Synchronization Command"},
        {"SynchronizationCommand_Update", [] { return new SynchronizationCommand_Update; },
         "Update Synchronization Command", "Update Synchronization Command"},
        {"SynchronizationCommand_StartDelivery",
         [] {
             auto* command = new SynchronizationCommand_StartDelivery;
             // The numeric values all differ, so two swapped fields would show up in the
             // description.
             command->setArchetypeCount(3);
             command->setCollectionModID(13);
             command->setSilent(true);
             command->setDeliveryID(77);
             command->setTransactionID(5);
             command->setTransactionSource("shop");
             command->setTransactionSourceID(6);
             command->setTransactionSourceID2(300);
             return command;
         },
         "SynchronizationCommand Start DeliveryArchetype Count: 3\nDeliveryID: 77\nTransactionID: 5\n"
         "TransactionSource: shop\nTransactionSourceID: 6\nTransactionSourceID2: 300\nCollectionModID: 13\n"
         "Silent: 1\n",
         "Start Delivery Synchronization Command"},
        {"SynchronizationCommand_ProcessFulfillment",
         [] {
             auto* command = new SynchronizationCommand_ProcessFulfillment;
             // The middle argument is the series id, which the archive leaves out; 0 is also what
             // a read gives back.
             command->setInstance(InstanceID(1005, 0, 9));
             return command;
         },
         "Instance: (1005, 9)\n", "ProcessFulfillment Synchronization Command"},
        {"SynchronizationCommand_ProcessBulkFulfillment",
         [] {
             auto* command = new SynchronizationCommand_ProcessBulkFulfillment;
             // One instance goes in through each setter. The description lists neither, so a lost
             // instance would show in the bytes alone.
             command->setInstances({InstanceID(1005, 2, 9)});
             command->addInstance(InstanceID(1005, 2, 10));
             return command;
         },
         "ProcessBulkFulfillment Synchronization Command", "ProcessBulkFulfillment Synchronization Command"},
        {"SynchronizationCommand_RemoveInstances",
         [] {
             auto* command = new SynchronizationCommand_RemoveInstances;
             command->addInstance(1005, 7);
             command->addInstance(1010, 2);
             return command;
         },
         "Instance: (1005, 7)\nInstance: (1010, 2)\n", "Remove Instances Synchronization Command"},
        {"SynchronizationCommand_SetDesired",
         [] {
             auto* command = new SynchronizationCommand_SetDesired;
             command->addDesired(1005, 4);
             // A desired count of 0 is a real entry and is listed like the others.
             command->addDesired(1010, 0);
             return command;
         },
         "SynchronizationCommand_SetDesiredInstance: (1005, 4)\nInstance: (1010, 0)\n",
         "Set Desired Synchronization Command"},
        {"SynchronizationCommand_SetModID",
         [] {
             auto* command = new SynchronizationCommand_SetModID;
             command->setModID(31);
             return command;
         },
         "SynchronizationCommand_SetModIDMod ID: 31", "Set Mod ID Synchronization Command"},
        {"SynchronizationCommand_AddNonTradable",
         [] {
             auto* command = new SynchronizationCommand_AddNonTradable;
             command->setAccountID(42);
             command->addInstance(1005, 7);
             return command;
         },
         "SynchronizationCommand_AddNonTradableAccountID: 42Instance: (1005, 7)\n",
         "Remove Instances Synchronization Command"},
        {"SynchronizationCommand_RemoveNonTradable",
         [] {
             auto* command = new SynchronizationCommand_RemoveNonTradable;
             command->setAccountID(42);
             command->addInstance(1005, 7);
             return command;
         },
         "SynchronizationCommand_RemoveNonTradableAccountID: 42Instance: (1005, 7)\n",
         "Remove Instances Synchronization Command"},
    };
}

// Finds a row by class name and returns null for a name the table lacks. A caller that
// dereferences the result directly must therefore use a name from the table.
CommandPointer makeCommand(const std::string& className)
{
    for (const CommandCase& testCase : commandCases()) {
        // The field is a const char*, but className is a std::string, so this compares the text
        // and not the pointers.
        if (testCase.className == className)
            return CommandPointer(testCase.make());
    }
    return nullptr;
}

class SynchCommandArchiveTest : public ::testing::Test
{
protected:
    // readBack asks the factory for a class by id, so registration has to precede every read.
    void SetUp() override { registerTestFactories(); }

    // Failed reads write to hv_error.log, which the test of mismatched headers reads back through
    // this member.
    TemporaryLogDirectory mLogs;
};

// Compares archives instead of fields: the command is written, read into a new object and written
// again, and both byte sequences must match. This also covers fields no description prints. A
// clone has to produce the same bytes too.
TEST_F(SynchCommandArchiveTest, EveryCommandRoundTripsThroughTheFactory)
{
    for (const CommandCase& testCase : commandCases()) {
        SCOPED_TRACE(testCase.className);
        const CommandPointer command(testCase.make());
        const std::vector<uint8_t> bytes = archiveBytes(*command);

        bool complete = false;
        const CommandPointer read = readBack(bytes, complete);
        // Stops the test here, since the lines below dereference the command.
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(complete);
        EXPECT_EQ(read->getClassName(), testCase.className);
        EXPECT_EQ(archiveBytes(*read), bytes);

        const std::unique_ptr<NetworkCommand> copy(command->clone());
        EXPECT_EQ(copy->getClassName(), testCase.className);
        EXPECT_EQ(archiveBytes(*copy), bytes);

        std::string description;
        // Describes the command that was read, not the original, so the text also shows that the
        // values survived the archive.
        read->describe(description);
        EXPECT_EQ(description, testCase.description);
        std::string commandName;
        read->getCommandName(commandName);
        EXPECT_EQ(commandName, testCase.commandName);
    }
}

TEST_F(SynchCommandArchiveTest, ACommandBeginsWithItsHeaderThreeTimes)
{
    for (const CommandCase& testCase : commandCases()) {
        // The base class is left out; the three headers are checked for the classes derived from
        // it.
        if (std::string(testCase.className) == "SynchronizationCommand")
            continue;
        SCOPED_TRACE(testCase.className);
        const CommandPointer command(testCase.make());
        BinaryStream header;
        // Writes a single header to a stream of its own, as the pattern to look for.
        command->writeHeader(header);
        const std::vector<uint8_t> one = bytesOf(header);
        const std::vector<uint8_t> bytes = archiveBytes(*command);
        // Keeps the comparisons below from running past the end of the archive.
        ASSERT_GE(bytes.size(), 3 * one.size());
        for (size_t layer = 0; layer < 3; ++layer) {
            // With a three-byte header, as StartDelivery has, the layers begin at offsets 0, 3 and
            // 6.
            EXPECT_TRUE(std::equal(one.begin(), one.end(), bytes.begin() + static_cast<ptrdiff_t>(layer * one.size())))
                << "layer " << layer;
        }
    }
}

// A round trip can't notice a change made to writing and reading alike; this fixed array does.
TEST_F(SynchCommandArchiveTest, StartDeliveryArchiveIsPinned)
{
    const CommandPointer command = makeCommand("SynchronizationCommand_StartDelivery");
    // The fields stand in the order in which versions added them: the count in 1, the mod id in 2,
    // the silent flag in 3 and the rest in 4. An older archive is thus a shorter one with the same
    // beginning, and a field inserted in the middle would break reading it. In the two-byte
    // numbers the first byte holds the low four bits and the second the rest: 0x2c, 0x12 is 12 +
    // 18 * 16 = 300, and 0x2d, 0x08 is 13 + 8 * 16 = 141.
    const std::vector<uint8_t> expected = {
        0x2d, 0x08, 0x04, 0x2d, 0x08, 0x04, 0x2d, 0x08, 0x04, // three headers: class 141, version 4
        0x03,                                                 // archetype count
        0x0d,                                                 // collection mod id 13
        0x01,                                                 // silent
        0x2d, 0x04,                                           // delivery id 77
        0x05,                                                 // transaction id
        0x04, 0x73, 0x68, 0x6f, 0x70, 0x00,                   // "shop"
        0x06,                                                 // transaction source id
        0x2c, 0x12,                                           // transaction source id 2: 300
    };
    EXPECT_EQ(archiveBytes(*command), expected);
}

TEST_F(SynchCommandArchiveTest, AnInnerHeaderOfAnotherClassFailsTheRead)
{
    // Complete (86) with delivery id 5; the inner headers name Update (87).
    const std::vector<uint8_t> good = {0x26, 0x05, 0x02, 0x26, 0x05, 0x02, 0x26, 0x05, 0x02, 0x05};
    // Each header takes three bytes, so 3 and 6 are where the second and third begin. The first
    // stays as it is, because readBack picks the class from it.
    const struct {
        const char* name;
        size_t index;
    } cases[] = {{"second header", 3}, {"third header", 6}};
    bool complete = false;
    // Reading the unchanged bytes first shows that the failures below come from the one altered
    // byte.
    readBack(good, complete);
    EXPECT_TRUE(complete);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::vector<uint8_t> bytes = good;
        // Changes the low part of the class id from 6 to 7: 6 + 5 * 16 = 86 becomes 7 + 5 * 16 =
        // 87.
        bytes[testCase.index] = 0x27;
        readBack(bytes, complete);
        EXPECT_FALSE(complete);
    }
    // One such message is enough here; the search doesn't tell which of the two cases logged it.
    EXPECT_NE(mLogs.read("hv_error.log").find("Wanted classID 86, but got 87"), std::string::npos);
}

TEST_F(SynchCommandArchiveTest, OlderVersionsReadTheFieldsTheyHad)
{
    // The third byte of each header is the version, and it must agree with the fields that follow.
    // In StartInstances 1, the bytes 7, 1 and 3 after the nine header bytes are the account, the
    // collection type and the archetype count. Fields a version lacks keep 0 or an empty text. The
    // silent byte 0x07 comes out as 1.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string description;
    } cases[] = {
        {"Start 1 has no fields",
         {0x23, 0x05, 0x01, 0x23, 0x05, 0x01, 0x23, 0x05, 0x01},
         "Start Synchronization Command"},
        {"Complete 1 has no delivery id",
         {0x26, 0x05, 0x01, 0x26, 0x05, 0x01, 0x26, 0x05, 0x01},
         "Complete Synchronization CommandDeliveryID: 0\n"},
        {"StartInstances 1 has no mod id",
         {0x24, 0x05, 0x01, 0x24, 0x05, 0x01, 0x24, 0x05, 0x01, 0x07, 0x01, 0x03},
         "Account ID: 7\nCollection Type: 1\nArchetype Count: 3\nCollection Mod ID: 0\n"},
        {"SendInstances 1 ends after the instances",
         {0x25, 0x05, 0x01, 0x25, 0x05, 0x01, 0x25, 0x05, 0x01, 0x08, 0x01, 0x01, 0x2e, 0x15, 0x01, 0x08, 0x00, 0x02},
         "SendInstances Command\nDelivery ID: 0\nBase ArchetypeID: 8\nArchetype Count: 1\nArchetype: 8\n"
         "NonTradableInstances: \n"},
        {"StartDelivery 1 has the archetype count alone",
         {0x2d, 0x08, 0x01, 0x2d, 0x08, 0x01, 0x2d, 0x08, 0x01, 0x03},
         "SynchronizationCommand Start DeliveryArchetype Count: 3\nDeliveryID: 0\nTransactionID: 0\n"
         "TransactionSource: \nTransactionSourceID: 0\nTransactionSourceID2: 0\nCollectionModID: 0\nSilent: 0\n"},
        {"StartDelivery 2 adds the mod id",
         {0x2d, 0x08, 0x02, 0x2d, 0x08, 0x02, 0x2d, 0x08, 0x02, 0x03, 0x0d},
         "SynchronizationCommand Start DeliveryArchetype Count: 3\nDeliveryID: 0\nTransactionID: 0\n"
         "TransactionSource: \nTransactionSourceID: 0\nTransactionSourceID2: 0\nCollectionModID: 13\nSilent: 0\n"},
        {"StartDelivery 3 adds the silent flag, any non-zero value",
         {0x2d, 0x08, 0x03, 0x2d, 0x08, 0x03, 0x2d, 0x08, 0x03, 0x03, 0x0d, 0x07},
         "SynchronizationCommand Start DeliveryArchetype Count: 3\nDeliveryID: 0\nTransactionID: 0\n"
         "TransactionSource: \nTransactionSourceID: 0\nTransactionSourceID2: 0\nCollectionModID: 13\nSilent: 1\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        bool complete = false;
        const CommandPointer command = readBack(testCase.bytes, complete);
        ASSERT_NE(command, nullptr);
        // This also requires that no byte is left, so reading too few fields for an old version
        // fails just like reading too many.
        EXPECT_TRUE(complete);
        std::string description;
        command->describe(description);
        EXPECT_EQ(description, testCase.description);
    }
}

// Cuts every archive at each possible length down to one byte. The 24 bytes of StartDelivery, for
// example, are tried with 23, 22 and so on to 1. An empty archive isn't tried.
TEST_F(SynchCommandArchiveTest, TruncatedCommandsFailToRead)
{
    for (const CommandCase& testCase : commandCases()) {
        SCOPED_TRACE(testCase.className);
        const CommandPointer command(testCase.make());
        std::vector<uint8_t> bytes = archiveBytes(*command);
        while (bytes.size() > 1) {
            bytes.pop_back();
            // Starts as true, so the check also proves that readBack resets the flag on its early
            // return.
            bool complete = true;
            readBack(bytes, complete);
            EXPECT_FALSE(complete) << bytes.size() << " bytes";
        }
    }
}

TEST_F(SynchCommandArchiveTest, ProcessFulfillmentDropsTheSeriesID)
{
    SynchronizationCommand_ProcessFulfillment command;
    // Series 3 goes in and 0 comes out, while archetype 1005 and instance 9 survive.
    command.setInstance(InstanceID(1005, 3, 9));
    bool complete = false;
    const CommandPointer read = readBack(archiveBytes(command), complete);
    ASSERT_TRUE(complete);
    // The reference points into the command that was read, which has to outlive it.
    const auto& instance = dynamic_cast<SynchronizationCommand_ProcessFulfillment&>(*read).getInstance();
    EXPECT_EQ(instance, InstanceID(1005, 0, 9));
}

// copyFrom accepts a source of its own class and asserts on another. An Update serves as the
// foreign source for the whole table.
TEST_F(SynchCommandArchiveTest, CopyingIntoAnotherClassFails)
{
    SynchronizationCommand_Update other;
    for (const CommandCase& testCase : commandCases()) {
        const CommandPointer command(testCase.make());
        const std::string className = testCase.className;
        // For an Update the source would be of the right class, so no assertion is due; the base
        // class is left out as well.
        if (className == "SynchronizationCommand" || className == "SynchronizationCommand_Update")
            continue;
        SCOPED_TRACE(className);
        EXPECT_HV_ASSERT(command->copyFrom(other), "synchCommand");
    }
    // The two mark messages share their fields, yet each is its own class.
    SynchronizationCommand_AddNonTradable mark;
    SynchronizationCommand_RemoveNonTradable unmark;
    // Both directions are tried, because a check that accepted a common or derived type could
    // refuse one and let the other through.
    EXPECT_HV_ASSERT(mark.copyFrom(unmark), "synchCommand");
    EXPECT_HV_ASSERT(unmark.copyFrom(mark), "synchCommand");
}

} // namespace
