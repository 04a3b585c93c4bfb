/*
 * Checks the league lobby commands in three ways: the exact bytes they write, what older or
 * damaged bytes read as, and what execute() changes on the client. The execute tests share state
 * through singletons: the collection and archetype stores, the account registry, and the client
 * application with its current league, current lobby and queue of display actions. A test first
 * prepares that state, then runs a command directly or through arrived(), and finally compares the
 * stores, the signals or the posted actions. Because the queue keeps growing, tests that run a
 * command repeatedly clear it before each run.
 */
#include "common/account/accountregistry.h"
#include "common/networking/lobby_command/lobbycommand_addbooster.h"
#include "common/networking/lobby_command/lobbycommand_addleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_buyleagueactions.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayer.h"
#include "common/networking/lobby_command/lobbycommand_challengeleagueplayerresponse.h"
#include "common/networking/lobby_command/lobbycommand_joinleague.h"
#include "common/networking/lobby_command/lobbycommand_leaveleague.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecards.h"
#include "common/networking/lobby_command/lobbycommand_setleaguecollection.h"
#include "common/networking/lobby_command/lobbycommand_setleagueinfo.h"
#include "poolcommandfixture.h"
#include "testsupport/assertions.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The helpers are static because they reach the collection store through its singleton and keep
// nothing in the fixture.
class LeagueCommandTest : public PoolCommandTest
{
protected:
    // Hands back a borrowed pointer, or null when the store has no league collection. The
    // reference is released before returning, so a later getReferenceCount() of 1 is the store's
    // own hold and not this lookup. Callers must not release it again, and must look it up anew
    // after a command replaces the collection.
    static CollectionData* leagueCollection()
    {
        CollectionData* collection = CollectionDB::instance()->getCollection(CollectionDB::kLeagueCollectionID);
        if (collection)
            CollectionDB::instance()->releaseCollection(collection);
        return collection;
    }

    // Saves a league collection of the cards to the store and starts a fresh
    // store instance, which has not read it yet.
    static void storeLeagueCollection(const InstanceIDList& instances)
    {
        CollectionData stored;
        stored.setCollectionID(CollectionDB::kLeagueCollectionID);
        stored.setCollectionType(kLimitedCollection);
        stored.setCollectionName("League ID# 3");
        stored.addInstances(instances);
        // A failed ASSERT leaves just this helper, not the calling test, which would then run on
        // against a store without the saved cards.
        ASSERT_TRUE(CollectionDB::instance()->saveCollection(&stored));
        // Must follow the save: the next instance() starts without the collection in memory, so
        // the cards can reach it only by being read back.
        CollectionDB::destroyInstance();
    }

    // Builds the command from pairs of archetype and instance number, so {1005, 7} is instance 7
    // of archetype 1005. The group id is left at its default; a test that needs one sets it
    // afterwards.
    static std::unique_ptr<LobbyCommand_SetLeagueCollection> leagueCollectionCommand(
        int32_t leagueID, const std::vector<std::pair<int32_t, int32_t>>& cards)
    {
        auto command = std::make_unique<LobbyCommand_SetLeagueCollection>();
        command->setLeagueID(leagueID);
        for (const auto& [archetypeID, number] : cards)
            command->addInstance(archetypeID, number);
        return command;
    }
};

// The bytes of one instance id of series 0 in its own archive.
Bytes instanceBytes(int32_t archetypeID, int32_t number)
{
    // The order is class id, version 1, archetype, series, number. Each instance in a list repeats
    // this whole sequence, so a reader can reject a single element by its class id.
    return compactInteger(InstanceID::kClassID) + Bytes{0x01} + compactInteger(archetypeID) + Bytes{0x00}
           + compactInteger(number);
}

// Fills one command of each league class with distinct values, so that two fields swapped on the
// wire would show up as different bytes. Fields left unset, such as the account id in all but the
// first command, are expected as zero.
TEST_F(LeagueCommandTest, EveryLeagueClassRoundTripsAndFailsWhenCut)
{
    LobbyCommand_AddBooster booster;
    booster.setAccountID(5);
    booster.setLeagueID(12);
    booster.setBoosterWeek(3);
    LobbyCommand_AddLeagueCards cards;
    cards.setLeagueID(12);
    cards.addInstance(1005, 7);
    cards.addInstance(1006, 1);
    LobbyCommand_BuyLeagueActions buy;
    buy.setLeagueID(12);
    buy.setFirstValue(-4);
    buy.addValue(9);
    buy.addValue(300);
    buy.setSecondValue(2);
    LobbyCommand_ChallengeLeaguePlayer challenge;
    challenge.setLeagueID(12);
    challenge.setChallengedAccountID(8);
    challenge.setChallengeValue(70);
    challenge.setChallengeFlag(true);
    LobbyCommand_ChallengeLeaguePlayerResponse response;
    response.setLeagueID(12);
    response.setRespondingAccountID(8);
    response.setResponseCode(40);
    response.setResponseValue(3);
    const auto deck = makeDeck("d1", {{1005, 7}});
    // setDeck() also takes over the deck's id and zeroes the instance numbers. That is why the
    // expected bytes below contain the id "d1" and a deck of {1005, 0}, although {1005, 7} was
    // passed in.
    response.setDeck(deck.get());
    response.setObserversAllowed(true);
    // A response can name a deck without carrying one; this covers the other branch of the deck
    // marker on the wire.
    LobbyCommand_ChallengeLeaguePlayerResponse noDeck;
    noDeck.setDeckID("d2");
    LobbyCommand_JoinLeague join;
    join.setGroupID(40);
    join.setRole(2);
    join.addEntryFeeChoice(1);
    LobbyCommand_LeaveLeague leave;
    leave.setGroupID(40);
    leave.setExplanation(6);
    LobbyCommand_SetLeagueCards leagueCards;
    leagueCards.setLeagueID(12);
    // The values are added out of archetype order, and 1005 twice, to pin down how they are
    // grouped when written.
    leagueCards.addCardValue(1005, 1);
    leagueCards.addCardValue(1005, 2);
    leagueCards.addCardValue(1002, 4);
    const auto collection = leagueCollectionCommand(12, {{1005, 7}});
    collection->setGroupID(40);
    LobbyCommand_SetLeagueInfo info;
    info.setLeagueID(12);
    info.setGroupID(40);
    info.setLeaguePoints(17);
    info.setFirstMapValue(3, 30);
    info.setSecondMapValue(-1, 5);
    info.setPurchasableBooster(801);
    info.setBoosterCost(250);
    info.setBoosterWeek(2);
    info.setBoostersAvailable(1);
    info.addChallengedPlayer(8);
    // The list holds plain base pointers, so the owned collection command is passed with get() and
    // stays owned by its unique_ptr.
    for (const NetworkCommand* command : std::initializer_list<const NetworkCommand*>{
             &booster, &cards, &buy, &challenge, &response, &noDeck, &join, &leave, &leagueCards, collection.get(),
             &info}) {
        expectRoundTrip(*command);
    }

    // The arguments of headers() are class id, version and the number of times the pair is
    // repeated, one per class level. After them come the account 5, the league 12 and the week 3.
    EXPECT_EQ(archiveBytes(booster), (headers(342, 1, 3) + Bytes{0x05, 0x0c, 0x03}));
    EXPECT_EQ(archiveBytes(cards), (headers(347, 1, 3) + Bytes{0x00, 0x0c, 0x02} + instanceBytes(1005, 7)
                                       + instanceBytes(1006, 1)));
    // The list sits between the two single values: -4, then a count of 2 with 9 and 300, then 2.
    // Negative and larger numbers go through compactInteger() because they need not fit the plain
    // one-byte form.
    EXPECT_EQ(archiveBytes(buy), (headers(343, 1, 3) + Bytes{0x00, 0x0c} + compactInteger(-4) + Bytes{0x02, 0x09}
                                     + compactInteger(300) + Bytes{0x02}));
    EXPECT_EQ(archiveBytes(challenge), (headers(338, 1, 3) + Bytes{0x00, 0x0c, 0x08} + compactInteger(70) + Bytes{0x01}));
    // A string is its length, its characters and a zero byte, so "d1" is 02 'd' '1' 00. The next
    // byte is 0 when a deck follows, and the deck's own archive comes before the final observers
    // flag.
    EXPECT_EQ(archiveBytes(response), (headers(339, 2, 3) + Bytes{0x00, 0x0c, 0x08} + compactInteger(40)
                                          + Bytes{0x03, 0x02, 'd', '1', 0x00, 0x00}
                                          + archiveBytes(*makeDeck("d1", {{1005, 0}})) + Bytes{0x01}));
    // Here the byte after the deck id is 1: no deck follows, and the observers flag comes straight
    // after it.
    EXPECT_EQ(archiveBytes(noDeck), (headers(339, 2, 3) + Bytes{0x00, 0x00, 0x00, 0x00, 0x00}
                                        + Bytes{0x02, 'd', '2', 0x00, 0x01, 0x00}));
    // The league request is a whole join after its own header.
    EXPECT_EQ(archiveBytes(join), (headers(340, 3, 4) + Bytes{0x00} + compactInteger(40)
                                      + Bytes{0x02, 0x00, 0x00, 0x01, 0x01}));
    // Four headers again, since this class adds a level to the plain leave command, whose fields
    // are the group and the explanation.
    EXPECT_EQ(archiveBytes(leave), (headers(341, 2, 4) + Bytes{0x00} + compactInteger(40) + Bytes{0x06}));
    // Written by ascending archetype, with the values of one archetype kept in the order added:
    // two entries, 1002 with one value (4), then 1005 with two values (1, 2).
    EXPECT_EQ(archiveBytes(leagueCards), (headers(335, 1, 3) + Bytes{0x00, 0x0c, 0x02} + compactInteger(1002)
                                             + Bytes{0x01, 0x04} + compactInteger(1005) + Bytes{0x02, 0x01, 0x02}));
    // The group id comes last, after the instances. Being the field added in version 2, it can be
    // missing without shifting the others.
    EXPECT_EQ(archiveBytes(*collection),
              (headers(346, 2, 3) + Bytes{0x00, 0x0c, 0x01} + instanceBytes(1005, 7) + compactInteger(40)));
    // After league, group and points come two maps, each a count followed by key and value: one
    // entry 3 to 30, then one entry -1 to 5. Booster 801, cost 250, week 2 and one available
    // booster follow, and the challenged players close the record as a count of 1 and the account
    // 8.
    EXPECT_EQ(archiveBytes(info), (headers(336, 2, 3) + Bytes{0x00, 0x0c} + compactInteger(40) + compactInteger(17)
                                      + Bytes{0x01, 0x03} + compactInteger(30) + Bytes{0x01} + compactInteger(-1)
                                      + Bytes{0x05} + compactInteger(801) + compactInteger(250)
                                      + Bytes{0x02, 0x01, 0x01, 0x08}));

    EXPECT_EQ(describedText(booster), "Add Boooster Lobby Command\nAccountID: 5\n");
    EXPECT_EQ(describedText(response), "Challenge League Player Response Lobby Command\nAccountID: 0\n");
    // The league classes put their own title line above the complete description of the plain
    // command they extend, so a change to that text shows here too.
    EXPECT_EQ(describedText(join),
              "Join League Lobby Command\nJoin Lobby Command\nAccountID: 0\nGroupID: 40\nRoleType: 2\n");
    EXPECT_EQ(describedText(leave), "Leave League Lobby Command\nLeave Lobby Command\nAccountID: 0\nGroupID: 40\n\n");
    std::string name;
    leave.getCommandName(name);
    EXPECT_EQ(name, "Leave League Lobby Command");
}

TEST_F(LeagueCommandTest, VersionOneReadsTakeTheDefaultsOfTheMissingFields)
{
    // Ends after the instance list, where version 2 would go on with the group id.
    const Bytes collection = headers(346, 1, 3) + Bytes{0x00, 0x0c, 0x01} + instanceBytes(1005, 7);
    const auto readCollection = readAs(346, collection);
    ASSERT_NE(readCollection, nullptr);
    const auto& pool = static_cast<const LobbyCommand_SetLeagueCollection&>(*readCollection);
    EXPECT_EQ(pool.getInstances(), (InstanceIDList{InstanceID(1005, 7)}));
    EXPECT_EQ(pool.getGroupID(), 0);

    // Account 0, league 12, group 3, points 7, two empty maps, booster 1, cost 2, week 3 and 4
    // boosters available. Reading the 4 back shows that the fields before it were consumed in
    // step; the challenged players of version 2 are absent and must read as an empty list.
    const Bytes info = headers(336, 1, 3) + Bytes{0x00, 0x0c, 0x03, 0x07, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04};
    const auto readInfo = readAs(336, info);
    ASSERT_NE(readInfo, nullptr);
    const auto& standing = static_cast<const LobbyCommand_SetLeagueInfo&>(*readInfo);
    EXPECT_EQ(standing.getBoostersAvailable(), 4);
    EXPECT_TRUE(standing.getChallengedPlayers().empty());

    // The deck id is the empty string (00 00), the next 00 announces a deck, and the bytes stop
    // after it, without the observers flag.
    const Bytes response = headers(339, 1, 3) + Bytes{0x00, 0x0c, 0x08, 0x00, 0x03} + Bytes{0x00, 0x00}
                           + Bytes{0x00} + archiveBytes(*makeDeck("d1", {{1005, 7}}));
    const auto readResponse = readAs(339, response);
    ASSERT_NE(readResponse, nullptr);
    const auto& answer = static_cast<const LobbyCommand_ChallengeLeaguePlayerResponse&>(*readResponse);
    EXPECT_FALSE(answer.getObserversAllowed());
    ASSERT_NE(answer.getDeck(), nullptr);
    // Reading keeps the instance number 7. Numbers are zeroed by setDeck(), not by the read.
    EXPECT_EQ(answer.getDeck()->getCards(), (Deck::CardPairs{{1005, 7}}));
}

TEST_F(LeagueCommandTest, InstanceListsReadEmptyAndKeepWhatPrecedesABadElement)
{
    const auto empty = readAs(347, headers(347, 1, 3) + Bytes{0x00, 0x0c, 0x00});
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(static_cast<const LobbyCommand_AddLeagueCards&>(*empty).getInstances().empty());
    // An empty list is still written with its count of zero, so the bytes come back unchanged.
    EXPECT_EQ(archiveBytes(*empty), (headers(347, 1, 3) + Bytes{0x00, 0x0c, 0x00}));

    // The third element names another class.
    const Bytes badThird = headers(347, 1, 3) + Bytes{0x00, 0x0c, 0x03} + instanceBytes(1005, 7)
                           + instanceBytes(1005, 8) + compactInteger(351) + Bytes{0x01, 0x00, 0x00, 0x00};
    BinaryStream stream;
    load(stream, badThird);
    LobbyCommand_AddLeagueCards partial;
    // A failed read does not roll back: the two instances read before the bad one remain. Callers
    // have to go by the return value and not by whether the command holds data.
    EXPECT_FALSE(partial.reconstructComponentFromData(stream));
    EXPECT_EQ(partial.getInstances(), (InstanceIDList{InstanceID(1005, 7), InstanceID(1005, 8)}));
}

TEST_F(LeagueCommandTest, AddedLeagueCardsJoinTheLeagueCollectionOnce)
{
    // The added cards need an existing league collection, so one holding a single other card is
    // made first.
    ASSERT_TRUE(leagueCollectionCommand(12, {{1002, 1}})->execute());
    LobbyCommand_AddLeagueCards add;
    add.setLeagueID(12);
    add.addInstance(1005, 7);
    add.addInstance(1005, 8);
    // The second pass adds the same two instances again. The collection must stay as it was, while
    // the display action is posted both times.
    for (int times = 0; times < 2; ++times) {
        SCOPED_TRACE(times);
        clearPosted();
        EXPECT_TRUE(arrived(add)->execute());
        const CollectionData* collection = leagueCollection();
        ASSERT_NE(collection, nullptr);
        // Items count archetypes, not instances: 1002 and 1005 make 2, although three instances
        // are owned. The quantity of 1005 is 2, from the instances 7 and 8.
        EXPECT_EQ(collection->getItemCount(), 2);
        ASSERT_NE(collection->getItem(1005), nullptr);
        EXPECT_EQ(collection->getItem(1005)->getQuantityOwned(), 2);
        EXPECT_EQ(instancesOf(*collection),
                  (InstanceIDList{InstanceID(1002, 1), InstanceID(1005, 7), InstanceID(1005, 8)}));
        ASSERT_EQ(postedTypes(), std::vector<int32_t>{89});
        const DisplayAction& delivered = *posted().front();
        EXPECT_EQ(delivered.getArg(0).getValueAsInteger(), 12);
        EXPECT_EQ(delivered.getArg(1).getValueAsString(), "League");
        EXPECT_EQ(delivered.getArg(2).getValueAsInstanceIDList(), add.getInstances());
    }
    // Added, not saved.
    EXPECT_EQ(storedCollection(CollectionDB::kLeagueCollectionID), nullptr);
    // Two executions have run by now; a count above 1 would mean that one of them kept its
    // reference.
    EXPECT_EQ(leagueCollection()->getReferenceCount(), 1);
}

// A league collection read from the store is held by the store as one the
// store made: cards added to it stay, and a new one replaces it whole.
TEST_F(LeagueCommandTest, CardsAddedToALeagueCollectionReadFromTheStoreStay)
{
    storeLeagueCollection({InstanceID(1002, 1)});
    LobbyCommand_AddLeagueCards add;
    add.setLeagueID(3);
    add.addInstance(1005, 7);
    // Nothing has touched the collection since the store was restarted, so this call works on one
    // that has yet to be read.
    EXPECT_TRUE(add.execute());
    const CollectionData* collection = leagueCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(instancesOf(*collection), (InstanceIDList{InstanceID(1002, 1), InstanceID(1005, 7)}));
    EXPECT_EQ(collection->getReferenceCount(), 1);
}

TEST_F(LeagueCommandTest, ALeagueCollectionReadFromTheStoreIsReplacedSafely)
{
    storeLeagueCollection({InstanceID(1002, 1)});
    // Also runs before anything else asks for the collection. The new one must win over the saved
    // one, so neither the old name nor card 1002 may reappear.
    ASSERT_TRUE(leagueCollectionCommand(12, {{1005, 7}})->execute());
    const CollectionData* collection = leagueCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->getCollectionName(), "League ID# 12");
    EXPECT_EQ(instancesOf(*collection), (InstanceIDList{InstanceID(1005, 7)}));
    EXPECT_EQ(collection->getReferenceCount(), 1);
}

TEST_F(LeagueCommandTest, LeagueCardsWithoutALeagueCollectionFailAndChangeNothing)
{
    LobbyCommand_AddLeagueCards add;
    add.addInstance(1005, 7);
    // Adding does not create a missing collection: the command fails before it posts anything, and
    // the reason goes to the error log.
    EXPECT_FALSE(add.execute());
    EXPECT_TRUE(posted().empty());
    EXPECT_EQ(leagueCollection(), nullptr);
    EXPECT_NE(mLogs.read("hv_error.log").find("Couldn't get limitedCollection in AddLeagueCards"), std::string::npos);
}

TEST_F(LeagueCommandTest, ANewLeagueCollectionReplacesTheOldOne)
{
    ASSERT_TRUE(leagueCollectionCommand(3, {{1002, 1}, {1005, 9}})->execute());
    // Listed as 1005, 1006, 1005 in the command, the cards read back grouped by archetype.
    // Instance 9 of the same archetype 1005 belonged to the old collection and must be gone, which
    // tells a replacement from a merge.
    ASSERT_TRUE(arrived(*leagueCollectionCommand(12, {{1005, 7}, {1006, 2}, {1005, 8}}))->execute());
    const CollectionData* collection = leagueCollection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->getCollectionName(), "League ID# 12");
    EXPECT_EQ(collection->getCollectionType(), kLimitedCollection);
    EXPECT_EQ(collection->getReferenceCount(), 1);
    EXPECT_EQ(instancesOf(*collection),
              (InstanceIDList{InstanceID(1005, 7), InstanceID(1005, 8), InstanceID(1006, 2)}));
    // Replacing must not leave the old entry beside the new one under the same id.
    EXPECT_EQ(timesListedInStore(CollectionDB::kLeagueCollectionID), 1);
    EXPECT_TRUE(posted().empty());
}

TEST_F(LeagueCommandTest, LeagueCardDataGoesToKnownArchetypesOnly)
{
    const int32_t known = addArchetype(1, 5, "Relay Beacon");
    // The command below is given no league id, yet its values are looked up under league 12, the
    // client's current league. This has to be set first.
    ClientApplication::instance()->setLeagueID(12);
    LobbyCommand_SetLeagueCards leagueCards;
    leagueCards.setAccountID(8);
    leagueCards.addCardValue(known, 31);
    leagueCards.addCardValue(known, 32);
    // An archetype that is not registered is passed over: the command still succeeds, and no entry
    // is created for it.
    leagueCards.addCardValue(known + 1, 33);
    EXPECT_TRUE(arrived(leagueCards)->execute());
    std::vector<int32_t> attachments;
    ArchetypeDB::instance().getArchetype(known)->getLeagueAttachments(attachments, 12, 8);
    EXPECT_EQ(attachments, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(ArchetypeDB::instance().getArchetype(known + 1), nullptr);

    // A later list replaces the earlier one.
    LobbyCommand_SetLeagueCards later;
    later.setAccountID(8);
    later.setLeagueID(12);
    later.addCardValue(known, 40);
    EXPECT_TRUE(later.execute());
    // The vector still holds 31 and 32 from the first lookup. Getting just 40 shows that the
    // lookup overwrites its output as well as that the new values replaced the old.
    ArchetypeDB::instance().getArchetype(known)->getLeagueAttachments(attachments, 12, 8);
    EXPECT_EQ(attachments, (std::vector<int32_t>{40}));
}

TEST_F(LeagueCommandTest, LeagueInfoSetsTheCurrentLeagueAndTellsTheLeagueLobby)
{
    Lobby& league = addLobby(40, Lobby::kLeagueType);
    int updates = 0;
    QObject::connect(&league, &Lobby::updateLeagueInfo, [&] { ++updates; });
    LobbyCommand_SetLeagueInfo info;
    info.setLeagueID(12);
    info.setGroupID(40);
    EXPECT_TRUE(arrived(info)->execute());
    EXPECT_EQ(ClientApplication::instance()->getLeagueID(), 12);
    EXPECT_EQ(updates, 1);

    // Group 404 has no lobby. The current league still moves to 13 and the command succeeds, but
    // there is no lobby to signal, so the counter stays at 1.
    info.setLeagueID(13);
    info.setGroupID(404);
    EXPECT_TRUE(info.execute());
    EXPECT_EQ(ClientApplication::instance()->getLeagueID(), 13);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(posted().empty());
}

TEST_F(LeagueCommandTest, AChallengeIsShownWithChallengerAndChallenged)
{
    LobbyCommand_ChallengeLeaguePlayer challenge;
    // The command's own account is the challenger. The action carries league, value, challenger,
    // challenged and flag, in that order.
    challenge.setAccountID(8);
    challenge.setLeagueID(12);
    challenge.setChallengedAccountID(kLocalAccountID);
    challenge.setChallengeValue(70);
    challenge.setChallengeFlag(true);
    EXPECT_TRUE(arrived(challenge)->execute());
    ASSERT_EQ(postedTypes(), std::vector<int32_t>{87});
    const DisplayAction& shown = *posted().front();
    ASSERT_EQ(shown.getNumArgs(), 5u);
    EXPECT_EQ(shown.getArg(0).getValueAsInteger(), 12);
    EXPECT_EQ(shown.getArg(1).getValueAsInteger(), 70);
    EXPECT_EQ(shown.getArg(2).getValueAsInteger(), 8);
    EXPECT_EQ(shown.getArg(3).getValueAsInteger(), kLocalAccountID);
    EXPECT_TRUE(shown.getArg(4).getValueAsBoolean());
}

TEST_F(LeagueCommandTest, ACancelledChallengeIsNoticedInTheCurrentLobby)
{
    AccountRegistry::instance()->findOrCreate(8)->setName("Brannoc");
    const std::string brannoc = AccountRegistry::instance()->find(8)->getDisplayName();
    Lobby& room = addLobby(7, Lobby::kGeneralRoomType);
    struct Case {
        int32_t code;
        int32_t responder;
        bool inLobby;
        std::vector<std::string> notices;
    };
    // A notice needs all three: code 40, a current lobby, and a responder that is the local
    // account or a known one. Account 9 is not created here, so its cancellation has no name to
    // show. Codes 0 and 41 give no notice.
    const std::vector<Case> cases = {
        {40, kLocalAccountID, true, {"You cancel the challenge request."}},
        {40, 8, true, {brannoc + " cancels the challenge request."}},
        {40, 9, true, {}},
        {40, 8, false, {}},
        {0, 8, true, {}},
        {41, 8, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " from " << c.responder << (c.inLobby ? " in lobby" : ""));
        clearPosted();
        // The current lobby outlasts a pass of the loop, so every case sets or clears it
        // explicitly.
        if (c.inLobby)
            ClientApplication::instance()->setLobby(&room);
        else
            ClientApplication::instance()->clearLobbyIfCurrent(&room);
        LobbyCommand_ChallengeLeaguePlayerResponse response;
        response.setLeagueID(12);
        response.setRespondingAccountID(c.responder);
        response.setResponseCode(c.code);
        response.setResponseValue(6);
        EXPECT_TRUE(arrived(response)->execute());
        EXPECT_EQ(noticesFor(7), c.notices);
        // The extra one is the answer action of type 88, posted in all cases: a cancellation by
        // account 8 in the lobby gives 2 actions, the same one outside it gives 1.
        EXPECT_EQ(postedTypes().size(), c.notices.size() + 1);
        const DisplayAction* answered = postedOfType(88);
        ASSERT_NE(answered, nullptr);
        // Notices are queued before the answer, so the answer must be last.
        EXPECT_EQ(posted().back(), answered);
        EXPECT_EQ(answered->getArg(0).getValueAsInteger(), 12);
        EXPECT_EQ(answered->getArg(1).getValueAsInteger(), 6);
    }
}

TEST_F(LeagueCommandTest, TheResponseKeepsACopyOfTheDeckWithoutInstanceNumbers)
{
    LobbyCommand_ChallengeLeaguePlayerResponse response;
    EXPECT_EQ(response.getDeck(), nullptr);
    const auto deck = makeDeck("d1", {{1005, 7}, {1006, 2}});
    response.setDeck(deck.get());
    // The caller's own deck is changed as well; whoever still needs the instance numbers must copy
    // the deck before passing it in.
    EXPECT_EQ(deck->getCards(), (Deck::CardPairs{{1005, 0}, {1006, 0}}));
    // Changing the caller's deck afterwards must not reach the response, so card 1007 is missing
    // from the copy below.
    deck->addCard(1007);
    // Renames the deck that getDeck() hands out later, while the caller's deck is a separate
    // object.
    response.setDeckID("renamed");
    const std::unique_ptr<Deck> copy = response.getDeck();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), deck.get());
    EXPECT_EQ(copy->getDeckID(), "renamed");
    EXPECT_EQ(copy->getCards(), (Deck::CardPairs{{1005, 0}, {1006, 0}}));
    EXPECT_HV_ASSERT(response.setDeck(nullptr), "deck");
}

// Unlike the plain join and leave commands, the league ones succeed without touching members,
// current lobby or queue.
TEST_F(LeagueCommandTest, JoiningOrLeavingALeagueChangesNothingOnTheClient)
{
    Lobby& league = addLobby(40, Lobby::kLeagueType);
    LobbyCommand_JoinLeague join;
    join.setAccountID(kLocalAccountID);
    join.setGroupID(40);
    join.setRole(2);
    LobbyCommand_LeaveLeague leave;
    leave.setAccountID(8);
    leave.setGroupID(40);
    // Account 8 is made a member beforehand; otherwise a leave that did nothing could not be told
    // from one that removed it.
    league.addMember(8, 2);
    EXPECT_TRUE(arrived(join)->execute());
    EXPECT_TRUE(arrived(leave)->execute());
    EXPECT_FALSE(league.hasMember(kLocalAccountID));
    EXPECT_TRUE(league.hasMember(8));
    EXPECT_EQ(ClientApplication::instance()->getLobby(), nullptr);
    EXPECT_TRUE(posted().empty());
}

} // namespace
