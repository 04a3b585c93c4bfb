/*
 * Checks how trade commands are written to bytes, read back, cloned, described and created from
 * their class id. tradeCases supplies filled commands to the tests that apply one rule to all of
 * them, while the remaining tests compare exact bytes. A stream begins with one header of class id
 * and version per inheritance level, followed by the account, the session and then the fields of
 * the derived command. Changing the order of fields, or adding one without a new version, breaks
 * the pinned bytes and the streams of earlier versions.
 */
#include "common/all/binarystream.h"
#include "common/networking/commandarchive.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_accepttraderequest.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_canceltraderequest.h"
#include "common/networking/trade_command/tradecommand_changetradesession.h"
#include "common/networking/trade_command/tradecommand_clearacceptstate.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_endtradesession.h"
#include "common/networking/trade_command/tradecommand_finalaccepttrade.h"
#include "common/networking/trade_command/tradecommand_issuetraderequest.h"
#include "common/networking/trade_command/tradecommand_locktrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/networking/trade_command/tradecommand_settradeallowed.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/networking/trade_command/tradecommand_starttradesync.h"
#include "tradecommandfixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class TradeArchiveTest : public TradeCommandTest
{
};

// A command of every class with every field away from its default, with
// its description and command name.
struct TradeCase {
    // A maker is stored instead of a finished command, so each test gets its own object and the
    // constructor reads the logged-in account at that moment. The caller owns the returned
    // pointer.
    std::function<TradeCommand*()> make;
    std::string description;
    std::string commandName;
};

// Being a template, this hands back the derived type, so the lambdas below can go on to call
// setters that TradeCommand does not have.
template <class Command>
Command* inSession(Command* command)
{
    // Account 8 differs from the logged-in account 5 that the constructor fills in, so a lost
    // account field shows up after reading.
    command->setAccountID(8);
    command->setTradeSessionID(9);
    return command;
}

// A new trade command should get an entry here, since the round trip, factory and routing tests
// cover just what this list returns. Values are chosen away from the defaults: the accept buttons
// start as true and are set to false, the lock starts as false and is set to true.
std::vector<TradeCase> tradeCases()
{
    // The lines TradeCommand itself contributes to a description. The lock and permission commands
    // put their title in front of them; the other derived commands put theirs behind.
    const std::string base = "AccountID: 8\ntradeSessionID: 9\n";
    return {
        {[] { return inSession(new TradeCommand); }, base, "Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_AcceptTrade);
             command->setTradeButton(false);
             return command;
         },
         base + "TradeCommand_AcceptTrade\nTrade Button: 0\n", "Accept Trade Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_AcceptTradeRequest);
             command->setIssuedFromAccountID(5);
             command->setTradeLobbyID(300);
             return command;
         },
         base + "Accept Trade Request Trade CommandIssued From: 5\nTradeLobby: 300\n",
         "Accept Trade Request Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_AddCardToTrade);
             command->setArchetypeID(1000);
             command->setInstanceNumber(3);
             command->setOriginAccountID(5);
             return command;
         },
         base + "Add Card To Trade Trade CommnadAdd Card Archetype: 1000\nAdd Card Instance: 3\nOriginAccount ID: 5\n",
         "Add Card To Trade Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_CancelTradeRequest);
             command->setIssuedFromAccountID(5);
             command->setOriginAccountID(-2);
             return command;
         },
         base + "Cancel Trade Request Trade CommandIssued From: 5\nOriginAccount: -2\n",
         "Cancel Trade Request Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_ChangeTradeSession);
             // The old session id does not appear in the description, so the expected text says
             // nothing about whether it was kept.
             command->setOldTradeSessionID(4);
             return command;
         },
         base + "Change Trade Session Trade Command", "Change Trade Session Trade Command"},
        {[] { return inSession(new TradeCommand_ClearAcceptState); }, base + "TradeCommand_ClearAcceptState\n",
         "Clear Accept State Trade Command"},
        {[] { return inSession(new TradeCommand_ClearTrade); }, base + "Clear Trade Trade Command",
         "Clear Trade Trade Command"},
        {[] { return inSession(new TradeCommand_EndTradeSession); }, base + "End Trade Session Trade Command",
         "End Trade Session Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_FinalAcceptTrade);
             command->setTradeButton(false);
             return command;
         },
         base + "TradeCommand_FinalAcceptTrade\nTrade Button: 0\n", "Final Accept Trade Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_IssueTradeRequest);
             command->setIssueToAccountID(5);
             command->setGroupID(70000);
             return command;
         },
         base + "Issue Trade Request Trade CommandIssuing to: 5\nGroupID: 70000\n",
         "Issue Trade Request Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_LockTrade);
             command->setLock(true);
             return command;
         },
         "Lock Trade Session Trade Command" + base, "Lock Trade Session Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_RemoveCardFromTrade);
             command->setArchetypeID(1000);
             command->setInstanceNumber(3);
             command->setOwnerAccountID(5);
             command->setErrorCode(5);
             return command;
         },
         base + "Remove Card From Trade Trade CommandRemove Card Archetype: 1000\nRemove Card Instance: 3\n"
                "Owner AccountID: 5\nError Code: 5\n",
         "Remove Card From Trade Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_SetTradeAllowed);
             // Added out of account order on purpose, since the map is written sorted by account.
             // The flags are not part of the description.
             command->setTradeAllowed(30, false);
             command->setTradeAllowed(7, true);
             return command;
         },
         "Set Trade Allowed Trade Command" + base, "Set Trade Allowed Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_SetupFinalTradeAccept);
             command->addFounderCard(10, 3);
             command->addTraderCard(12, 1);
             command->addTraderCard(12, 2);
             return command;
         },
         base + "TradeCommand_SetupFinalTradeAccept\n", "Setup Final Trade Accept Trade Command"},
        {[] {
             auto* command = inSession(new TradeCommand_StartTradeSync);
             command->setIssuedFromAccountID(5);
             return command;
         },
         base + "Start Trade Sync Trade CommandIssued From: 5\n", "Start Trade Sync Trade Command"},
    };
}

TEST_F(TradeArchiveTest, EveryMemberRoundTripsClonesAndDescribesItself)
{
    for (const TradeCase& tradeCase : tradeCases()) {
        const std::unique_ptr<TradeCommand> command(tradeCase.make());
        SCOPED_TRACE(command->getClassName());
        expectRoundTrip(*command);
        // The comparison is exact, including spelling, line breaks and places where a title runs
        // straight into the next field.
        EXPECT_EQ(describedText(*command), tradeCase.description);
        std::string name;
        command->getCommandName(name);
        EXPECT_EQ(name, tradeCase.commandName);
        const std::unique_ptr<NetworkCommand> read = readAs(command->getClassID(), archiveBytes(*command));
        ASSERT_NE(read, nullptr);
        // The cast to a reference throws std::bad_cast if another type was read, which fails the
        // test instead of passing unnoticed.
        EXPECT_EQ(dynamic_cast<TradeCommand&>(*read).getAccountID(), 8);
        EXPECT_EQ(dynamic_cast<TradeCommand&>(*read).getTradeSessionID(), 9);
    }
}

TEST_F(TradeArchiveTest, TheFactoryKnowsEveryMember)
{
    for (const TradeCase& tradeCase : tradeCases()) {
        const std::unique_ptr<TradeCommand> command(tradeCase.make());
        // Reading depends on the factory turning a class id into an object, so a command that is
        // not registered there fails here by name.
        const std::unique_ptr<PersistentComponent> created(ComponentFactory::instance().create(command->getClassID()));
        ASSERT_NE(created, nullptr) << command->getClassName();
        EXPECT_EQ(created->getClassName(), command->getClassName());
    }
}

// A round trip still succeeds when writer and reader change together. These fixed bytes catch such
// a change, which would break streams from programs that still use the old form.
TEST_F(TradeArchiveTest, PinnedFormsOfTheFourShapes)
{
    TradeCommand base;
    base.setTradeSessionID(9);
    // The base by itself has two layers, its own and the network command's.
    EXPECT_EQ(archiveBytes(base), (Bytes{0x22, 0x09, 0x01, 0x22, 0x09, 0x01, 0x05, 0x09}));

    TradeCommand_IssueTradeRequest request;
    request.setIssueToAccountID(8);
    // Version 2 stands in all three headers. The fields are account 5, session 0, addressee 8 and
    // group 0; unset fields are written too.
    EXPECT_EQ(archiveBytes(request),
              (Bytes{0x23, 0x09, 0x02, 0x23, 0x09, 0x02, 0x23, 0x09, 0x02, 0x05, 0x00, 0x08, 0x00}));

    TradeCommand_AddCardToTrade card;
    card.setAccountID(8);
    card.setTradeSessionID(9);
    card.setCard(InstanceID(1000, 7, 3));
    card.setOriginAccountID(-1);
    // Small values take one byte and 1000 takes two, 0x28 0x3E: 0x3E is 62, and 62 * 16 + 8 =
    // 1000. The origin account -1 fits the single byte 0x10. Series 7 of the card is not among the
    // bytes.
    EXPECT_EQ(archiveBytes(card), (Bytes{0x25, 0x09, 0x01, 0x25, 0x09, 0x01, 0x25, 0x09, 0x01, 0x08, 0x09, 0x28,
                                         0x3E, 0x03, 0x10}));

    TradeCommand_SetupFinalTradeAccept finalAccept;
    finalAccept.setTradeSessionID(9);
    finalAccept.addFounderCard(10, 3);
    // After account and session comes the founder list: a count of 1 and one card with its own
    // header, ending in 0x0A 0x00 0x03 for 10/3. The final 0x00 is the count of the empty trader
    // list.
    EXPECT_EQ(archiveBytes(finalAccept),
              (Bytes{0x2C, 0x09, 0x02, 0x2C, 0x09, 0x02, 0x2C, 0x09, 0x02, 0x05, 0x09, 0x01, 0x2E, 0x15, 0x01,
                     0x0A, 0x00, 0x03, 0x00}));
}

TEST_F(TradeArchiveTest, TheAllowedMapIsWrittenInAccountOrderAndARepeatedAccountKeepsItsFirstFlag)
{
    TradeCommand_SetTradeAllowed allowed;
    allowed.setTradeAllowed(30, false);
    allowed.setTradeAllowed(7, true);
    // Three headers of version 1, then account 5 and session 0, which this command was never
    // given.
    const Bytes head = headers(TradeCommand_SetTradeAllowed::kClassID, 1, 3) + Bytes{0x05, 0x00};
    // Count 2, then 7 with true and 30 with false. Account 30 takes the bytes 0x2E 0x01, as 1 * 16
    // + 14 = 30.
    EXPECT_EQ(archiveBytes(allowed), (head + Bytes{0x02, 0x07, 0x01, 0x2E, 0x01, 0x00}));
    // An account the map does not mention counts as allowed.
    EXPECT_TRUE(allowed.isTradeAllowed(404));

    // Three pairs follow: 5 false, 5 true and 6 with the byte 0x07. The second pair for 5 is
    // dropped, so a later entry cannot lift an earlier ban, and a flag byte other than 0 or 1
    // reads as true.
    const std::unique_ptr<NetworkCommand> read =
        readAs(TradeCommand_SetTradeAllowed::kClassID, (head + Bytes{0x03, 0x05, 0x00, 0x05, 0x01, 0x06, 0x07}));
    ASSERT_NE(read, nullptr);
    const auto& repeated = dynamic_cast<const TradeCommand_SetTradeAllowed&>(*read);
    const std::map<int32_t, bool> expected = {{5, false}, {6, true}};
    EXPECT_EQ(repeated.getAllowed(), expected);
    EXPECT_FALSE(repeated.isTradeAllowed(5));
    EXPECT_TRUE(repeated.isTradeAllowed(6));
}

TEST_F(TradeArchiveTest, VersionOneStreamsReadWithoutTheLaterFields)
{
    // Account 8 and session 9, which come before the fields of the derived command in each version
    // tested here.
    const Bytes base = Bytes{0x08, 0x09};
    // One stream written in an earlier version. The description shows that fields which version
    // lacks read as 0.
    struct Case {
        int32_t classID;
        int32_t version;
        Bytes fields;
        std::string description;
    };
    const std::string lines = "AccountID: 8\ntradeSessionID: 9\n";
    const std::vector<Case> cases = {
        {TradeCommand_CancelTradeRequest::kClassID, 1, {0x05},
         lines + "Cancel Trade Request Trade CommandIssued From: 5\nOriginAccount: 0\n"},
        {TradeCommand_IssueTradeRequest::kClassID, 1, {0x05}, lines + "Issue Trade Request Trade CommandIssuing to: 5\nGroupID: 0\n"},
        {TradeCommand_RemoveCardFromTrade::kClassID, 1, {0x0A, 0x03},
         lines + "Remove Card From Trade Trade CommandRemove Card Archetype: 10\nRemove Card Instance: 3\n"
                 "Owner AccountID: 0\nError Code: 0\n"},
        {TradeCommand_RemoveCardFromTrade::kClassID, 2, {0x0A, 0x03, 0x05},
         lines + "Remove Card From Trade Trade CommandRemove Card Archetype: 10\nRemove Card Instance: 3\n"
                 "Owner AccountID: 5\nError Code: 0\n"},
    };
    for (const Case& versionCase : cases) {
        SCOPED_TRACE(std::to_string(versionCase.classID) + " v" + std::to_string(versionCase.version));
        // The version in the headers decides how many fields are read. For the removal, version 1
        // ends after archetype 10 and instance 3, and version 2 adds owner 5 but no error code.
        const Bytes bytes = headers(versionCase.classID, versionCase.version, 3) + base + versionCase.fields;
        const std::unique_ptr<NetworkCommand> read = readAs(versionCase.classID, bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(describedText(*read), versionCase.description);
        // Only the version may excuse a missing field. A stream that ends early has to fail
        // instead of being filled up with defaults.
        expectEveryTruncationFails(versionCase.classID, bytes);
    }

    const std::unique_ptr<NetworkCommand> finalAccept =
        readAs(TradeCommand_SetupFinalTradeAccept::kClassID,
               headers(TradeCommand_SetupFinalTradeAccept::kClassID, 1, 3) + base);
    ASSERT_NE(finalAccept, nullptr);
    EXPECT_TRUE(dynamic_cast<TradeCommand_SetupFinalTradeAccept&>(*finalAccept).getFounderCards().empty());
    EXPECT_TRUE(dynamic_cast<TradeCommand_SetupFinalTradeAccept&>(*finalAccept).getTraderCards().empty());
}

// Both commands used here share version 2 and have two fields of their own, so nothing but the
// class id in a header can give the mix-up away.
TEST_F(TradeArchiveTest, AForeignHeaderAtAnyLevelFailsTheRead)
{
    const int32_t cancel = TradeCommand_CancelTradeRequest::kClassID;
    const int32_t issue = TradeCommand_IssueTradeRequest::kClassID;
    const Bytes fields = Bytes{0x08, 0x09, 0x05, 0x06};
    // The same fields behind correct headers are read, which proves that the failures below come
    // from the headers.
    EXPECT_NE(readAs(cancel, headers(cancel, 2, 3) + fields), nullptr);
    for (int foreignLevel = 0; foreignLevel < 3; ++foreignLevel) {
        Bytes bytes;
        for (int level = 0; level < 3; ++level)
            bytes = bytes + headers(level == foreignLevel ? issue : cancel, 2, 1);
        EXPECT_EQ(readAs(cancel, bytes + fields), nullptr) << "foreign level " << foreignLevel;
    }

    TradeCommand_CancelTradeRequest kept;
    BinaryStream stream;
    load(stream, headers(issue, 2, 3) + fields);
    // Called directly on an object, because readAs returns null on failure and leaves nothing to
    // inspect.
    EXPECT_FALSE(kept.reconstructComponentFromData(stream));
    // The stream holds account 8, yet the object keeps the logged-in account and its zeros: a
    // rejected header must leave the command untouched.
    EXPECT_EQ(kept.getAccountID(), kMe);
    EXPECT_EQ(kept.getTradeSessionID(), 0);
    EXPECT_EQ(kept.getIssuedFromAccountID(), 0);
}

TEST_F(TradeArchiveTest, TheSeriesOfACardNeverTravels)
{
    TradeCommand_RemoveCardFromTrade removal;
    removal.setCard(InstanceID(1000, 7, 3));
    const std::unique_ptr<NetworkCommand> read = readAs(removal.getClassID(), archiveBytes(removal));
    ASSERT_NE(read, nullptr);
    // Series 7 comes back as 0, while archetype 1000 and instance 3 survive. Code on the receiving
    // side cannot rely on the series.
    EXPECT_EQ(dynamic_cast<TradeCommand_RemoveCardFromTrade&>(*read).getCard(), InstanceID(1000, 0, 3));
    // A clone keeps series 7, so clone cannot be replaced by writing and reading the command.
    const std::unique_ptr<NetworkCommand> copy(removal.clone());
    EXPECT_EQ(dynamic_cast<TradeCommand_RemoveCardFromTrade&>(*copy).getCard(), InstanceID(1000, 7, 3));
}

TEST_F(TradeArchiveTest, RoutingKeysFollowTheSessionExceptForTheRequest)
{
    for (const TradeCase& tradeCase : tradeCases()) {
        const std::unique_ptr<TradeCommand> command(tradeCase.make());
        SCOPED_TRACE(command->getClassName());
        // The trade request has an empty routing key even though session 9 is set on it. The other
        // commands are keyed by that session, so commands of one trade share a key.
        const bool request = dynamic_cast<TradeCommand_IssueTradeRequest*>(command.get()) != nullptr;
        EXPECT_EQ(command->getRoutingKey(), request ? CommandRoutingKey{}
                                                    : (CommandRoutingKey{CommandRoutingKey::kTrade, 0, 9}));
    }
}

TEST_F(TradeArchiveTest, ConstructionTakesTheLoggedInAccountAndTheDefaults)
{
    EXPECT_EQ(TradeCommand().getAccountID(), kMe);
    EXPECT_TRUE(TradeCommand_AcceptTrade().getTradeButton());
    EXPECT_TRUE(TradeCommand_FinalAcceptTrade().getTradeButton());
    EXPECT_FALSE(TradeCommand_LockTrade().getLock());
    // This has to come after the check for kMe above, which needs an account to be logged in.
    // Without one, a new command gets account 0.
    ClientApplication::instance()->clearCurrentAccount();
    EXPECT_EQ(TradeCommand_ClearTrade().getAccountID(), 0);
}

} // namespace
