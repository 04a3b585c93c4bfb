/*
 * Exercises the client side of a card draft, from the set-up command through the rounds to the
 * request for the deck. A test builds a command, passes it through arrived() and calls execute(),
 * then looks at what was left behind: posted display actions, notices, the lobby's packs and
 * round, the draft timer, stored collections and the commands in mSent. SelectCard and
 * SetDraftReady are checked only as bytes and text. Posted actions pile up across commands, so a
 * test that compares them over several steps calls clearPosted() in between. The last test runs
 * the whole sequence against one lobby.
 */
#include "common/networking/lobby_command/lobbycommand_selectcard.h"
#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"
#include "common/networking/lobby_command/lobbycommand_setdraft.h"
#include "common/networking/lobby_command/lobbycommand_setdraftready.h"
#include "common/networking/lobby_command/lobbycommand_setupdraft.h"
#include "poolcommandfixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The tournament id reappears as text in expected values further down, in "limitedCollection-5"
// and "Tournament ID# 5", so those must change along with it.
constexpr int32_t kTournamentID = 5;
constexpr int32_t kDraftGroupID = 70;
constexpr const char* kViewingNotice = "Press ready when you are finished viewing your draft pack contents.";

class DraftCommandTest : public PoolCommandTest
{
protected:
    static std::unique_ptr<LobbyCommand_SetDraft> draftStep(int32_t round, int32_t timer,
                                                            const InstanceIDList& cards)
    {
        // The send-deck flag stays unset here, which makes this an ordinary step of the draft; the
        // tests that ask for the deck build their command themselves.
        LobbyCommand_SetDraft sent;
        sent.setTournamentID(kTournamentID);
        sent.setGroupID(kDraftGroupID);
        sent.setRound(round);
        sent.setTimer(timer);
        for (const InstanceID& card : cards)
            sent.addCard(card.getArchetypeID(), card.getInstanceNumber());
        // Tests execute the command that comes back from arrived(), not the local one filled in
        // above.
        return arrived(sent);
    }

    static std::string announcement(int32_t round, const std::string& title)
    {
        // The round counts from 1 here while the pack list counts from 0, so round 2 is announced
        // with the title of the second pack, packs[1].
        return "Begin drafting round " + std::to_string(round) + ": " + title + "\nPlease select a card to draft.";
    }

    // The limited collection of the tournament, its reference given back.
    static const CollectionData* limitedCollection()
    {
        CollectionData* collection =
            CollectionDB::instance()->getCollection(CollectionDB::limitedCollectionID(kTournamentID));
        // Giving the reference back at once keeps this lookup out of the count, which a later test
        // expects to be 0. The caller gets a borrowed pointer, or null when the collection does
        // not exist.
        if (collection)
            CollectionDB::instance()->releaseCollection(collection);
        return collection;
    }

    // The draft lobby knowing the packs, in the round given.
    Lobby& draftLobby(const std::vector<int32_t>& packs, int32_t round = 0)
    {
        // Packs and round are put straight into the lobby, so a test can start in the middle of a
        // draft without a set-up command.
        Lobby& lobby = addLobby(kDraftGroupID, Lobby::kFirstTournamentType);
        lobby.setDraftPacks(packs);
        lobby.setDraftRound(round);
        return lobby;
    }

    // Saves a collection of the owner holding the instances.
    void storeOwnedCollection(const std::string& collectionID, int32_t ownerID, const InstanceIDList& instances)
    {
        CollectionData owned;
        owned.setCollectionID(collectionID);
        owned.setCollectionType(kOnlineCollection);
        owned.setOwnerAccountID(ownerID);
        owned.addInstances(instances);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(CollectionDB::instance()->saveCollection(&owned));
    }
};

TEST_F(DraftCommandTest, EveryDraftClassRoundTripsAndFailsWhenCut)
{
    // Account 5 and tournament 5 are equal here, as is the first entry of the draft order; only
    // the 8 in second place tells the order list apart in the expected bytes.
    LobbyCommand_SetupDraft setup;
    setup.setAccountID(5);
    setup.setTournamentID(kTournamentID);
    setup.addToDraftOrder(5);
    setup.addToDraftOrder(8);
    setup.addDraftPack(501);
    setup.setGroupID(kDraftGroupID);
    LobbyCommand_SetDraft step;
    step.setTournamentID(kTournamentID);
    step.setRound(2);
    step.setTimer(45);
    step.addCard(1005, 7);
    step.setGroupID(kDraftGroupID);
    LobbyCommand_SetDraft sendDeck;
    sendDeck.setSendDeck(true);
    LobbyCommand_SetDraftReady ready;
    ready.setTournamentID(kTournamentID);
    ready.setGroupID(kDraftGroupID);
    ready.setReady(1);
    LobbyCommand_SelectCard pick;
    pick.setTournamentID(kTournamentID);
    pick.setGroupID(kDraftGroupID);
    pick.setPickedCard(1005, 7);
    // The element type is spelled out because the pointers have different classes and a plain
    // braced list would not deduce their common base.
    for (const NetworkCommand* command :
         std::initializer_list<const NetworkCommand*>{&setup, &step, &sendDeck, &ready, &pick}) {
        expectRoundTrip(*command);
    }

    EXPECT_EQ(archiveBytes(setup), (headers(306, 1, 3) + Bytes{0x05, 0x05, 0x02, 0x05, 0x08, 0x01}
                                   + compactInteger(501) + compactInteger(kDraftGroupID)));
    EXPECT_EQ(archiveBytes(step), (headers(303, 2, 3) + Bytes{0x00, 0x05, 0x02} + compactInteger(45) + Bytes{0x01}
                                  + compactInteger(InstanceID::kClassID) + Bytes{0x01} + compactInteger(1005)
                                  + Bytes{0x00, 0x07} + compactInteger(kDraftGroupID) + Bytes{0x00}));
    EXPECT_EQ(archiveBytes(pick), (headers(304, 1, 3) + Bytes{0x00, 0x05} + compactInteger(kDraftGroupID)
                                  + compactInteger(1005) + Bytes{0x07}));
    EXPECT_EQ(archiveBytes(ready), (headers(305, 1, 3) + Bytes{0x00, 0x05} + compactInteger(kDraftGroupID)
                                   + Bytes{0x01}));
    // No account id was set on either command, so the text shows the default 0.
    EXPECT_EQ(describedText(pick), "Select Card Lobby Command\nAccountID: 0\n");
    EXPECT_EQ(describedText(ready), "SetDraftReady Lobby Command\nAccountID: 0\n");

    // A sender of version 1 never asks for the deck.
    const auto older = readAs(303, headers(303, 1, 3) + Bytes{0x00, 0x05, 0x01, 0x00, 0x00, 0x03});
    // These bytes stop after group id 3, with no flag behind it. The reader has to accept that for
    // version 1 and leave the flag false, although a version 2 command ends with one more byte.
    ASSERT_NE(older, nullptr);
    EXPECT_EQ(static_cast<const LobbyCommand_SetDraft&>(*older).getGroupID(), 3);
    EXPECT_FALSE(static_cast<const LobbyCommand_SetDraft&>(*older).getSendDeck());
}

TEST_F(DraftCommandTest, SetUpShowsTheOrderAndAtLeastThreePacks)
{
    Lobby& lobby = draftLobby({});
    // Each case gives the packs sent and the arguments shown. A list shorter than three is filled
    // up with 0, so {501, 502} is shown as {501, 502, 0} and an empty list as three zeros; four
    // packs are shown as four.
    const std::vector<std::pair<std::vector<int32_t>, std::vector<int32_t>>> cases = {
        {{501, 502}, {501, 502, 0}},
        {{501, 502, 503, 504}, {501, 502, 503, 504}},
        {{}, {0, 0, 0}},
    };
    for (const auto& [packs, shown] : cases) {
        SCOPED_TRACE(shown.size());
        clearPosted();
        LobbyCommand_SetupDraft setup;
        setup.setGroupID(kDraftGroupID);
        setup.addToDraftOrder(8);
        setup.addToDraftOrder(kLocalAccountID);
        for (const int32_t pack : packs)
            setup.addDraftPack(pack);
        EXPECT_TRUE(arrived(setup)->execute());
        // The draft order goes out first as 83 and the packs follow as 81, which is why front()
        // and back() pick them apart below.
        ASSERT_EQ(postedTypes(), (std::vector<int32_t>{83, 81}));
        EXPECT_EQ(posted().front()->getArg(0).getValueAsIntegerList(), (IntegerList{8, kLocalAccountID}));
        std::vector<int32_t> arguments;
        for (size_t i = 0; i < posted().back()->getNumArgs(); ++i)
            arguments.push_back(posted().back()->getArg(i).getValueAsInteger());
        EXPECT_EQ(arguments, shown);
        // The filling is for display only: the lobby keeps the list exactly as it was sent, so an
        // empty list stays empty.
        EXPECT_EQ(lobby.getDraftPacks(), packs);
    }
}

TEST_F(DraftCommandTest, EachRoundShowsItsPassingDirection)
{
    // Indexed by round. Rounds 1 to 4 alternate, but round 0 goes the same way as round 1 and
    // round 5 the same way as round 4, so testing for odd or even would not reproduce the table.
    const std::vector<std::string> directions = {"clockwise",        "clockwise", "counterClockwise",
                                                 "clockwise",        "counterClockwise", "counterClockwise"};
    for (int32_t round = 0; round < static_cast<int32_t>(directions.size()); ++round) {
        SCOPED_TRACE(round);
        clearPosted();
        EXPECT_TRUE(draftStep(round, 0, {})->execute());
        const DisplayAction* shown = postedOfType(82);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getArg(0).getValueAsInteger(), round);
        EXPECT_EQ(shown->getArg(1).getValueAsString(), directions[static_cast<size_t>(round)]);
    }
}

TEST_F(DraftCommandTest, OnlyANewKnownRoundIsAnnounced)
{
    // The returned archetype ids serve as pack ids, and the titles given here are what the
    // announcements must quote.
    const int32_t first = addArchetype(900, 1, "Ion Booster");
    const int32_t second = addArchetype(900, 2, "Drift Booster");
    struct Case {
        const char* name;
        // The lobby's round before the step. A drafting round is announced when it differs from
        // this one and its pack is known: 1 to 2 with two packs names packs[1], 2 to 2 is silent,
        // and 2 to 3 finds no third pack. The viewing round 0 gives its notice even though the
        // lobby already stands at 0, and round 5 is silent despite five known packs.
        int32_t lobbyRound;
        int32_t round;
        bool skipViewing;
        std::vector<int32_t> packs;
        std::vector<std::string> notices;
    };
    const std::vector<Case> cases = {
        {"viewing", 0, 0, false, {first, second}, {kViewingNotice}},
        {"viewing, key 4098 set", 0, 0, true, {first, second}, {}},
        {"first round", 0, 1, false, {first, second}, {announcement(1, "Ion Booster")}},
        {"second round", 1, 2, false, {first, second}, {announcement(2, "Drift Booster")}},
        {"repeated round", 2, 2, false, {first, second}, {}},
        {"beyond the known packs", 2, 3, false, {first, second}, {}},
        {"unknown pack", 0, 1, false, {first + 77}, {}},
        {"round five", 4, 5, false, {first, second, first, second, first}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case adds a lobby under the same group id, so the one from the case before is
        // dropped first.
        mLobbies.clear();
        clearPosted();
        Lobby& lobby = draftLobby(c.packs, c.lobbyRound);
        if (c.skipViewing)
            lobby.setFirstSetProperty(4098, integerValue(1));
        EXPECT_TRUE(draftStep(c.round, 30, {InstanceID(1005, c.round + 1)})->execute());
        EXPECT_EQ(noticesFor(kDraftGroupID), c.notices);
        EXPECT_EQ(lobby.getDraftRound(), c.round);
        // Every step refreshes the cards all the same.
        ASSERT_NE(limitedCollection(), nullptr);
        // The instance number follows the round, and exactly one card is expected. Cards left over
        // from an earlier case would fail here, which shows that a step replaces the collection
        // instead of adding to it.
        EXPECT_EQ(instancesOf(*limitedCollection()), (InstanceIDList{InstanceID(1005, c.round + 1)}));
    }
}

TEST_F(DraftCommandTest, AFinishedDraftChangesNoCollectionWithoutItsOwner)
{
    // The stored collection belongs to account 8, not to the player at this client, so the end of
    // the draft must not merge instance 7 of 1005 into it.
    storeOwnedCollection("owned", 8, {InstanceID(1002, 1)});
    // The logged-in pass has to come first, because the account cleared for the second pass is not
    // restored.
    for (const bool loggedIn : {true, false}) {
        SCOPED_TRACE(loggedIn);
        if (!loggedIn)
            ClientApplication::instance()->clearCurrentAccount();
        EXPECT_TRUE(draftStep(LobbyCommand_SetDraft::kDraftOverRound, 0, {InstanceID(1005, 7)})->execute());
        const auto stored = storedCollection("owned");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(instancesOf(*stored), (InstanceIDList{InstanceID(1002, 1)}));
    }
}

TEST_F(DraftCommandTest, WithoutATournamentDeckFileNothingIsSent)
{
    // Starting from 40 makes the 0 expected below a real reset and not just the initial value. The
    // queue is cleared afterwards so that only actions of the command itself are compared.
    ClientApplication::instance()->setDraftTimer(40);
    clearPosted();
    LobbyCommand_SetDraft sendDeck;
    sendDeck.setTournamentID(kTournamentID);
    sendDeck.setSendDeck(true);
    EXPECT_TRUE(arrived(sendDeck)->execute());
    EXPECT_TRUE(mSent.empty());
    EXPECT_EQ(ClientApplication::instance()->getDraftTimerSeconds(), 0);
    ASSERT_EQ(postedTypes(), std::vector<int32_t>{79});
    EXPECT_EQ(posted().front()->getArg(1).getValueAsInteger(), 0);
    // Asking for the deck does not create the limited collection either.
    EXPECT_EQ(limitedCollection(), nullptr);
}

// A whole draft on the client: set-up, viewing, three drafting rounds, the
// end of the draft and the request for the deck.
TEST_F(DraftCommandTest, ADraftRunsFromSetUpToTheSentDeck)
{
    const std::vector<std::string> titles = {"Ion Booster", "Drift Booster", "Flare Booster"};
    std::vector<int32_t> packs;
    for (int32_t i = 0; i < 3; ++i)
        packs.push_back(addArchetype(900, i + 1, titles[static_cast<size_t>(i)]));
    // Added without packs, unlike draftLobby(), so the packs found later can only have come from
    // the set-up command.
    Lobby& lobby = addLobby(kDraftGroupID, Lobby::kFirstTournamentType);
    // The player already owns instance 3 of 1005. Drafting instance 7 of the same archetype must
    // add a second card and not replace the first.
    storeOwnedCollection("owned", kLocalAccountID, {InstanceID(1002, 1), InstanceID(1005, 3)});
    writeTournamentDeck(kTournamentID, *makeDeck("t5", {{1005, 7}, {1006, 4}}));
    ClientApplication* application = ClientApplication::instance();

    LobbyCommand_SetupDraft setup;
    setup.setTournamentID(kTournamentID);
    setup.setGroupID(kDraftGroupID);
    setup.addToDraftOrder(kLocalAccountID);
    setup.addToDraftOrder(8);
    for (const int32_t pack : packs)
        setup.addDraftPack(pack);
    ASSERT_TRUE(arrived(setup)->execute());
    EXPECT_EQ(postedTypes(), (std::vector<int32_t>{83, 81}));
    EXPECT_EQ(lobby.getDraftPacks(), packs);

    struct Step {
        int32_t round;
        int32_t timer;
        InstanceIDList cards;
        const char* direction;
        std::vector<std::string> notices;
    };
    // Every step lists the whole pool and not just the newest pick. The last one is shorter than
    // the one before: 1007 number 1 and 1005 number 9 are gone, so they must vanish from the
    // limited collection and never reach the player's own.
    const std::vector<Step> steps = {
        {0, 60, {InstanceID(1005, 7), InstanceID(1006, 4)}, "clockwise", {kViewingNotice}},
        {1, 45, {InstanceID(1005, 7), InstanceID(1007, 1)}, "clockwise", {announcement(1, titles[0])}},
        {2, 40, {InstanceID(1005, 7), InstanceID(1007, 1), InstanceID(1005, 9)}, "counterClockwise",
         {announcement(2, titles[1])}},
        {3, 35, {InstanceID(1005, 7), InstanceID(1007, 1), InstanceID(1005, 9), InstanceID(1006, 4)}, "clockwise",
         {announcement(3, titles[2])}},
        {4, 0, {InstanceID(1005, 7), InstanceID(1006, 4)}, "counterClockwise", {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.round);
        clearPosted();
        ASSERT_TRUE(draftStep(step.round, step.timer, step.cards)->execute());
        // A notice, when there is one, is posted last, after the direction, the timer and the
        // changed collection.
        const std::vector<int32_t> types =
            step.notices.empty() ? std::vector<int32_t>{82, 79, 54} : std::vector<int32_t>{82, 79, 54, 2};
        ASSERT_EQ(postedTypes(), types);
        EXPECT_EQ(postedOfType(82)->getArg(1).getValueAsString(), step.direction);
        EXPECT_EQ(postedOfType(79)->getArg(0).getValueAsString(), "draftTimer");
        EXPECT_EQ(postedOfType(79)->getArg(1).getValueAsInteger(), step.timer);
        EXPECT_EQ(postedOfType(54)->getArg(0).getValueAsString(), "limitedCollection-5");
        EXPECT_EQ(noticesFor(kDraftGroupID), step.notices);
        EXPECT_EQ(application->getDraftTimerSeconds(), step.timer);
        EXPECT_EQ(lobby.getDraftRound(), step.round);
        const CollectionData* limited = limitedCollection();
        ASSERT_NE(limited, nullptr);
        EXPECT_EQ(limited->getCollectionName(), "Tournament ID# 5");
        EXPECT_EQ(limited->getCollectionType(), kLimitedCollection);
        // The command gives its reference back; the store's search for the
        // owner's collection keeps one of every collection it visits.
        if (step.round != LobbyCommand_SetDraft::kDraftOverRound) {
            EXPECT_EQ(limited->getReferenceCount(), 0);
        }
        // The collection hands its cards out by archetype, in the order sent within one archetype.
        // Step 3 sends 1005/7, 1007/1, 1005/9, 1006/4 and expects 1005/7, 1005/9, 1006/4, 1007/1;
        // the stable sort keeps 7 ahead of 9.
        InstanceIDList expected = step.cards;
        std::stable_sort(expected.begin(), expected.end(), [](const InstanceID& a, const InstanceID& b) {
            return a.getArchetypeID() < b.getArchetypeID();
        });
        EXPECT_EQ(instancesOf(*limited), expected);
    }
    // The end of the draft put the pool into the player's own collection.
    const auto owned = storedCollection("owned");
    ASSERT_NE(owned, nullptr);
    EXPECT_EQ(instancesOf(*owned),
              (InstanceIDList{InstanceID(1002, 1), InstanceID(1005, 3), InstanceID(1005, 7), InstanceID(1006, 4)}));

    LobbyCommand_SetDraft sendDeck;
    sendDeck.setTournamentID(kTournamentID);
    sendDeck.setGroupID(kDraftGroupID);
    sendDeck.setSendDeck(true);
    clearPosted();
    ASSERT_TRUE(arrived(sendDeck)->execute());
    ASSERT_EQ(mSent.size(), 1u);
    const auto* selected = dynamic_cast<const LobbyCommand_SelectTournamentDeck*>(mSent.front().get());
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getTournamentID(), kTournamentID);
    EXPECT_EQ(selected->getGroupID(), kDraftGroupID);
    EXPECT_EQ(selected->getAccountID(), 0);
    EXPECT_TRUE(selected->getOverwrite());
    EXPECT_EQ(selected->getDeckID(), "t5");
    ASSERT_NE(selected->getDeck(), nullptr);
    // The deck was written with 7 and 4 as the second numbers of its pairs, but goes out with 0 in
    // both places.
    EXPECT_EQ(selected->getDeck()->getCards(), (Deck::CardPairs{{1005, 0}, {1006, 0}}));
    EXPECT_EQ(postedTypes(), std::vector<int32_t>{79});
    EXPECT_EQ(application->getDraftTimerSeconds(), 0);
    // The request has the same class as a draft step and its round was never set. That the lobby
    // stays at 4 and only the timer action is posted shows that the flag is handled apart from the
    // rounds.
    EXPECT_EQ(lobby.getDraftRound(), 4);
}

} // namespace
