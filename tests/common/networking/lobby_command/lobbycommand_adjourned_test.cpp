/*
 * Follows interrupted games from the moment a command reports them until they are offered, resumed
 * or deleted. Commands are filled in and executed directly, and they act on the shared
 * LobbyService, which keeps the player lists by match and game as well as one pending offer.
 * Results are read from three places: the service's records, the actions collected by
 * takeActionTexts(), and mSent, which holds what the user's side sends. The first two tests cover
 * descriptions and bytes, the later ones the effects of execution.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_acceptadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_adjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_deleteadjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobby_command/lobbycommand_offeradjournedgame.h"
#include "common/networking/lobby_command/lobbycommand_removeadjournedgame.h"
#include "common/networking/lobbyservice.h"
#include "testsupport/logdirectory.h"
#include "testsupport/streambytes.h"
#include "common/networking/commandarchive.h"
#include "common/networking/lobby_command/lobbycommandfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The user and two opponents, all online members of the room.
class AdjournedGameTest : public LobbyCommandTest
{
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, because the members join mRoom. The names given here
        // turn up again in the expected texts.
        LobbyCommandTest::SetUp();
        mRoom->addMember(kMe, kGeneralRole);
        addMember(*mRoom, 8, "Ann");
        addMember(*mRoom, 9, "Bob");
    }

    // The singleton that the commands work on, so a record stored here is what a command finds
    // when it executes.
    static LobbyService& service() { return *LobbyService::instance(); }
};

TEST_F(AdjournedGameTest, EveryCommandRoundTripsAndDescribesItself)
{
    LobbyCommand_AdjournedGame listed;
    listed.setAccountID(kMe);
    // setGameID() can be chained to setMatchID(); the fields that a class adds are set in
    // statements of their own.
    listed.setMatchID(31).setGameID(2);
    listed.addPlayer(kMe).addPlayer(8);
    LobbyCommand_RemoveAdjournedGame removed;
    removed.setMatchID(31).setGameID(2);
    LobbyCommand_OfferAdjournedGame offer;
    offer.setMatchID(31).setGameID(2);
    offer.setCurrentLobbyID(kRoomID);
    LobbyCommand_AcceptAdjournedGame answer;
    answer.setMatchID(31).setGameID(2);
    answer.setAccept(true);
    answer.setCurrentLobbyID(kRoomID);
    LobbyCommand_DeleteAdjournedGame deletion;
    deletion.setMatchID(31).setGameID(2);
    deletion.setCurrentLobbyID(kRoomID);
    // The rows refer to the commands above by base reference, so these must outlive the table.
    // Where no account was set, the text shows 0.
    const struct {
        const NetworkCommand& command;
        std::string text;
    } cases[] = {
        {listed, "Adjourned Game Account Command\nAccountID: 5\nMatchID: 31\nGameID: 2\nAccountID: 5\nAccountID: 8\n"},
        {removed, "Remove Adjourned Game Account Command\nAccountID: 0\nMatchID: 31\nGameID: 2\n"},
        {offer, "Offer Adjourned Game Lobby Command\nAccountID: 0\nMatchID: 31\nGameID: 2\nLobbyID: 7\n"},
        {answer, "Accept Adjourned Game Account Command\nAccountID: 0\nMatchID: 31\nGameID: 2\nAccept: 1\n"
                 "CurrentLobby: 7\n"},
        {deletion, "Delete Adjourned Game Lobby Command\nAccountID: 0\nMatchID: 31\nGameID: 2\nLobbyID: 7\n"},
    };
    for (const auto& [command, text] : cases) {
        expectRoundTrip(command);
        EXPECT_EQ(describedText(command), text);
    }
}

TEST_F(AdjournedGameTest, AnswersAreWrittenGameFirstAndReadFromTheFirstVersion)
{
    LobbyCommand_AcceptAdjournedGame answer;
    answer.setAccountID(kMe);
    answer.setMatchID(12).setGameID(2);
    answer.setAccept(true);
    answer.setCurrentLobbyID(kRoomID);
    // Account 5, game 2, match 12, accept 1, lobby 7. The game goes before the match although the
    // setters run the other way, and the unequal 2 and 12 would reveal a swap.
    const std::vector<uint8_t> tail{0x05, 0x02, 0x0C, 0x01, 0x07};
    EXPECT_EQ(archiveBytes(answer), headers(266, 2, 3) + tail);

    // A first version holds no lobby; any non-zero answer accepts.
    const std::unique_ptr<NetworkCommand> older = readAs(266, headers(266, 1, 3) + std::vector<uint8_t>{0x05, 0x02, 0x0C, 0x07});
    ASSERT_NE(older, nullptr);
    const auto& read = dynamic_cast<const LobbyCommand_AcceptAdjournedGame&>(*older);
    EXPECT_TRUE(read.getAccept());
    EXPECT_EQ(read.getCurrentLobbyID(), 0);
    EXPECT_EQ(read.getMatchID(), 12);
    // An offer of the first version ends after the match number, which leaves its lobby at 0.
    const std::unique_ptr<NetworkCommand> offer = readAs(265, headers(265, 1, 3) + std::vector<uint8_t>{0x05, 0x02, 0x0C});
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(dynamic_cast<const LobbyCommand_OfferAdjournedGame&>(*offer).getCurrentLobbyID(), 0);
}

TEST_F(AdjournedGameTest, ReportsReplaceAndRemoveRecords)
{
    LobbyCommand_AdjournedGame report;
    report.setMatchID(31).setGameID(2);
    report.setPlayers({kMe, 8});
    EXPECT_TRUE(report.execute());
    // A second report for the same match and game replaces the list: account 8 is gone, not joined
    // by account 9.
    report.setPlayers({kMe, 9});
    EXPECT_TRUE(report.execute());
    EXPECT_EQ(service().getAdjournedGamePlayers(31, 2), (std::vector<int32_t>{kMe, 9}));
    LobbyCommand_RemoveAdjournedGame removal;
    removal.setMatchID(31).setGameID(2);
    EXPECT_TRUE(removal.execute());
    // False here means that the command had already removed the record. Neither reports nor
    // removal post an action.
    EXPECT_FALSE(service().removeAdjournedGame(31, 2));
    EXPECT_TRUE(takeActionTexts().empty());
}

TEST_F(AdjournedGameTest, OnlyGamesWhosePlayersAreAllHereAndAvailableCanRestart)
{
    // Status 1 keeps Cy's game out of the result below, while Eve's status 3 does not stop hers.
    addMember(*mRoom, 10, "Cy")->setStatus(1);
    // Dee gets an account but never joins the room, so being known is not enough.
    AccountRegistry::instance()->findOrCreate(11)->setName("Dee");
    addMember(*mRoom, 12, "Eve")->setStatus(3);
    // Stored with match 40 first, yet expected in order of match and then game: (30, 2), (30, 5),
    // (40, 1). The user may stand first or second in the player list.
    service().setAdjournedGame({40, 1}, {kMe, 8});
    service().setAdjournedGame({30, 5}, {9, kMe});
    service().setAdjournedGame({30, 2}, {kMe, 12});
    service().setAdjournedGame({20, 1}, {kMe, 10});  // offline
    service().setAdjournedGame({21, 1}, {kMe, 11});  // not in the room
    service().setAdjournedGame({22, 1}, {8, 9});     // not the user's
    std::vector<LobbyService::AdjournedGameKey> games;
    service().getRestartableGames(games, kMe);
    EXPECT_EQ(games, (std::vector<LobbyService::AdjournedGameKey>{{30, 2}, {30, 5}, {40, 1}}));

    // Without a current lobby there is no room to look for the players in. The vector is cleared
    // so that the first result cannot be taken for the second.
    ClientApplication::instance()->clearLobbyIfCurrent(mRoom.get());
    games.clear();
    service().getRestartableGames(games, kMe);
    EXPECT_TRUE(games.empty());
}

TEST_F(AdjournedGameTest, JoiningARoomAnnouncesTheJoinersGames)
{
    // Account 8 plays in both games, the user in the first one alone.
    service().setAdjournedGame({40, 1}, {8, kMe});
    service().setAdjournedGame({30, 5}, {8, 9});
    LobbyCommand_Join join;
    join.setAccountID(8);
    join.setGroupID(kRoomID);
    EXPECT_TRUE(join.execute());
    // The join is reported first, then the heading, then the joiner's games by match number. Match
    // 30 is listed although the user has no part in it.
    EXPECT_EQ(takeActionTexts(),
        (std::vector<std::string>{"5 7 8 1",
            "2 7 Ann has joined this lobby. You have the following Adjourned Games that may be restarted:",
            "2 7 Match30: Ann and Bob.", "2 7 Match40: Ann and Me."}));

    // For the user just match 40 remains. takeActionTexts() also empties what was collected, so
    // the lines of the join do not appear again.
    EXPECT_TRUE(service().announceAdjournedGames(kMe));
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{
        "2 7 You have the following Adjourned Games that may be restarted:", "2 7 Match40: Ann and Me."}));
    // No account 404 exists in this test, so there is nobody to announce games for.
    EXPECT_FALSE(service().announceAdjournedGames(404));
}

TEST_F(AdjournedGameTest, JoiningAMatchAnnouncesNothing)
{
    Lobby match;
    match.setGroupID(70);
    match.setLobbyType(Lobby::kMatchType);
    // The service is given the address of a local lobby, so match must live through the join.
    LobbyService::instance()->addLobby(&match);
    // The same game is announced when account 8 joins the room; here the match type of the lobby
    // leaves nothing but the join action.
    service().setAdjournedGame({40, 1}, {8, kMe});
    LobbyCommand_Join join;
    join.setAccountID(8);
    join.setGroupID(70);
    EXPECT_TRUE(join.execute());
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"5 70 8 1"}));
}

TEST_F(AdjournedGameTest, DeletionsAreSentForTheUserAndToldOfOthers)
{
    service().setAdjournedGame({40, 1}, {8, kMe});
    // Drops the record, sends one command with the current lobby 7, and posts the "You have
    // deleted" line that is compared at the end.
    service().deleteAdjournedGame(40, 1, kMe);
    EXPECT_TRUE(service().getAdjournedGamePlayers(40, 1).empty());
    ASSERT_EQ(mSent.size(), 1u);
    EXPECT_EQ(describedText(*mSent[0]),
        "Delete Adjourned Game Lobby Command\nAccountID: 5\nMatchID: 40\nGameID: 1\nLobbyID: 7\n");

    // The name must appear unchanged in the text; used as a format string, its %d would be
    // replaced.
    AccountRegistry::instance()->find(8)->setName("100%d");
    LobbyCommand_DeleteAdjournedGame theirs;
    theirs.setAccountID(8);
    theirs.setMatchID(41).setGameID(1);
    EXPECT_TRUE(theirs.execute());
    // A deletion by an unknown account still succeeds but posts no line, as there is no name to
    // put in it.
    theirs.setAccountID(404);
    EXPECT_TRUE(theirs.execute());
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"2 7 You have deleted adjourned game Match40.",
                                     "2 7 100%d has deleted adjourned game Match41."}));
    // Executing a deletion that came from somebody else sends nothing on, so the one command is
    // still the user's own.
    EXPECT_EQ(mSent.size(), 1u);
}

TEST_F(AdjournedGameTest, OffersAreSentByTheUserAndAskedOfTheUser)
{
    // The user's own offer goes out as a command and is echoed in the room, without the question
    // that an offer from others raises.
    service().offerResume(40, 1, kMe);
    ASSERT_EQ(mSent.size(), 1u);
    EXPECT_EQ(describedText(*mSent[0]),
        "Offer Adjourned Game Lobby Command\nAccountID: 5\nMatchID: 40\nGameID: 1\nLobbyID: 7\n");
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"2 7 You offer to resume match: 40"}));

    LobbyCommand_OfferAdjournedGame theirs;
    theirs.setAccountID(8);
    theirs.setMatchID(42).setGameID(3);
    // Ann's offer makes match 42, game 3 the pending offer, which a later answer refers to. Two
    // actions follow: the question to the user, then the line for the room.
    EXPECT_TRUE(theirs.execute());
    EXPECT_EQ(service().getPendingOffer(), (LobbyService::AdjournedGameKey{42, 3}));
    EXPECT_EQ(takeActionTexts(),
        (std::vector<std::string>{"49 Ann has offered to resume Match 42. Would you like Resume this game?",
            "2 7 Ann offers to resume match: 42"}));

    TemporaryLogDirectory logs;
    theirs.setAccountID(404);
    theirs.setMatchID(43);
    // An offer from an unknown account fails, where a deletion from one succeeds. It must leave no
    // question behind.
    EXPECT_FALSE(theirs.executeSafely());
    EXPECT_TRUE(takeActionTexts().empty());
    EXPECT_EQ(mSent.size(), 1u);
}

TEST_F(AdjournedGameTest, AnswersSayWhoRefusedOrWhyTheResumeFailed)
{
    // Makes match 42, game 3 the pending offer, made by account 8. The actions it posts are thrown
    // away next, so that the first row sees just its own.
    service().offerResume(42, 3, 8);
    takeActionTexts();
    // The account field doubles as an error code: -1, -2 and -3 have reasons of their own, and -9
    // falls through to the unknown error. A refusal posts 50 first, whoever it comes from; 404 and
    // 0 add no line, since they name neither a player nor an error.
    const struct {
        int32_t answering;
        bool accept;
        std::vector<std::string> actions;
    } cases[] = {
        {kMe, true, {"2 7 You agree to resume match: 42"}},
        {kMe, false, {"50", "2 7 You decline to resume match: 42"}},
        {8, true, {}},
        {8, false, {"50", "2 7 Ann declines to resume match: 42"}},
        {404, false, {"50"}},
        {0, false, {"50"}},
        {-1, false, {"50", "2 7 Couldn't get one of the players for Match 42"}},
        {-2, false, {"50", "2 7 One of the players for Match 42 is not in this lobby."}},
        {-3, false, {"50", "2 7 One of the players for Match 42 is in a tournament."}},
        {-9, false, {"50", "2 7 An unknown error (-9) has occurred."}},
    };
    for (const auto& [answering, accept, actions] : cases) {
        SCOPED_TRACE(answering);
        // No match is set on the answer, so the 42 in the texts must come from the pending offer.
        // That offer has to survive the refusals, because later rows still name it.
        LobbyCommand_AcceptAdjournedGame answer;
        answer.setAccountID(answering);
        answer.setAccept(accept);
        EXPECT_TRUE(answer.execute());
        EXPECT_EQ(takeActionTexts(), actions);
    }
    // Only the user's own answers went out, for the pending offer.
    ASSERT_EQ(mSent.size(), 2u);
    // mSent[0] is the acceptance of the first row and mSent[1] the refusal of the second. Match,
    // game and lobby were filled in when sending, as the executed answer held none of them.
    const auto& declined = dynamic_cast<const LobbyCommand_AcceptAdjournedGame&>(*mSent[1]);
    EXPECT_FALSE(declined.getAccept());
    EXPECT_EQ(declined.getMatchID(), 42);
    EXPECT_EQ(declined.getGameID(), 3);
    EXPECT_EQ(declined.getCurrentLobbyID(), kRoomID);

    // With true as the last argument the refusal still posts 50 but leaves out the line for the
    // room.
    service().answerResumeOffer(kMe, false, true);
    EXPECT_EQ(takeActionTexts(), (std::vector<std::string>{"50"}));
}

TEST_F(AdjournedGameTest, ResetForgetsGamesAndTheOffer)
{
    service().setAdjournedGame({40, 1}, {8, kMe});
    service().offerResume(42, 3, 8);
    // Both parts of the service's memory go: the pending offer falls back to (0, 0), and removing
    // the stored game finds nothing.
    service().reset();
    EXPECT_EQ(service().getPendingOffer(), (LobbyService::AdjournedGameKey{0, 0}));
    EXPECT_FALSE(service().removeAdjournedGame(40, 1));
}

} // namespace
