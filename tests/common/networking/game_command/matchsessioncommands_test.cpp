/*
 * Covers the commands that tell a side which seat it has, whether it observes, that a player was
 * lost, that a player passes early, and that one card takes another's place. Most tests build a
 * command on the fixture's game, execute it directly and compare the state of the game before and
 * after. Two derived fixtures add what some commands need: a temporary working directory for the
 * log file the early passes write, and a small chain of cards for the replacements. Account ids
 * are also checked for their translation between servers.
 */
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "gamecommandfixture.h"
#include "testsupport/assertions.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The name has no directory, so the file lands in the current working directory; tests that read
// it need the fixture with the temporary one.
constexpr const char* kSessionCommandsLog = "hv_game_7.log";

using MatchSessionCommandTest = GameCommandTest;

TEST_F(MatchSessionCommandTest, ASetPlayerMakesTheSeatOwnAndASeatPastThePlayersAnObserver)
{
    // Seat 2 counts as a player's seat although the test adds no player, while seat 5 lies past
    // the players and becomes an observer. In server mode the same seat 5 is still taken as the
    // own seat, but no observer is added.
    const struct {
        int32_t playerID;
        bool serverMode;
        bool observerAdded;
    } cases[] = {
        {2, false, false},
        {5, false, true},
        {5, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "seat " << testCase.playerID << ", server mode " << testCase.serverMode);
        RulesTestGame game;
        game.setServerMode(testCase.serverMode);
        GameCommand_SetPlayer command(&game);
        command.setPlayerID(testCase.playerID);
        EXPECT_TRUE(command.execute());
        EXPECT_EQ(game.getMyPlayerID(), testCase.playerID);
        EXPECT_EQ(game.isObserver(testCase.playerID), testCase.observerAdded);
    }
}

TEST_F(MatchSessionCommandTest, ObserverModeOffOnlySetsTheModesAndOnTwiceAddsTheObserverOnce)
{
    // Observer mode starts switched on so that the command has something to switch off.
    mGame.setObserverMode(true);
    GameCommand_SetObserverMode off(&mGame);
    off.setPlayerID(6);
    off.setAccountID(42);
    EXPECT_TRUE(off.execute());
    EXPECT_FALSE(mGame.isObserverMode());
    EXPECT_EQ(mGame.getQueueMode(), 2);
    // Seat and account were set on the command, yet with the mode off they are not used to add an
    // observer.
    EXPECT_FALSE(mGame.isObserver(6));

    GameCommand_SetObserverMode on(&mGame);
    on.setPlayerID(6);
    on.setObserverMode(true);
    on.setAccountID(42);
    mGame.generalLog(true);
    EXPECT_TRUE(on.execute());
    // The second run finds observer 6 present and skips it. The log must hold both texts, and
    // since the search is case sensitive, the skipping line, with its small a in adding, cannot
    // stand in for the adding line.
    EXPECT_TRUE(on.execute());
    EXPECT_TRUE(mGame.isObserverMode());
    // Stops the test here if the observer is absent, because the next line dereferences what
    // getPlayer returns for that id.
    ASSERT_TRUE(mGame.isObserver(6));
    EXPECT_EQ(mGame.getPlayer(6)->getAccountID(), 42);
    const std::string log = mGame.generalLog();
    EXPECT_NE(log.find("Adding Observer: 6"), std::string::npos);
    EXPECT_NE(log.find("Skipping adding Observer: 6"), std::string::npos);
}

TEST_F(MatchSessionCommandTest, TheEndOfAnObserversCatchUpPutsTheQueueModeBack)
{
    GameCommand_SetObserverMode on(&mGame);
    on.setPlayerID(6);
    on.setObserverMode(true);
    // The end command is meaningful after a catch-up has begun, so a failure to begin one aborts
    // the test.
    ASSERT_TRUE(on.execute());
    GameCommand_EndObserverMode end(&mGame);
    EXPECT_TRUE(end.execute());
    // Mode 3 is what the end leaves behind, as opposed to the 2 found after observer mode is
    // switched off.
    EXPECT_EQ(mGame.getQueueMode(), 3);
}

TEST_F(MatchSessionCommandTest, ALostAccountThisSideDoesNotKnowIsShownByItsFallbackName)
{
    GameCommand_LostPlayer command(&mGame);
    // The text is expected before execute is called and before an account is set: making the
    // command is enough to log it.
    EXPECT_NE(mGame.generalLog().find("LOST A PLAYER"), std::string::npos);
    command.setAccountID(4711);
    // Empties the queue, so the single action counted below comes from execute.
    takeDisplayActions();
    EXPECT_TRUE(command.execute());
    const std::vector<std::unique_ptr<DisplayAction>> actions = takeDisplayActions();
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]->getType(), 20);
    ASSERT_EQ(actions[0]->getNumArgs(), 2u);
    // No player of the game has account 4711, so the message is built from the number itself.
    EXPECT_EQ(actions[0]->getArg(0).getValueAsString(), "Lost connection to Player 4711");
    EXPECT_FALSE(actions[0]->getArg(1).getValueAsBoolean());
    EXPECT_NE(mGame.generalLog().find("LostPlayer #4711"), std::string::npos);
}

// The account ids the seat and the loss messages carry: bare ids are taken
// to the sending server, ids of the local server become bare.
TEST_F(MatchSessionCommandTest, TheAccountIdsOfObserverAndLossFollowTheServers)
{
    // The server number sits in the bits from 29 up and the account number below them. Server 1
    // adds 536870912 and server 2 adds 1073741824, so account 42 of server 2 is 1073741866.
    constexpr int32_t kServer1 = 1 << 29;
    constexpr int32_t kServer2 = 2 << 29;
    // With 2 sending to 1, a bare 42 gains server 2, an id of server 1 loses its server, and an id
    // already marked with server 2 stays. A bare id stays bare when both servers are the same, and
    // also when the sender is -1, which gives no server to add.
    const struct {
        int32_t accountID;
        int32_t fromServer;
        int32_t toServer;
        int32_t translated;
    } cases[] = {
        {42, 2, 1, kServer2 + 42},
        {kServer1 + 42, 2, 1, 42},
        {42, 1, 1, 42},
        {42, -1, 1, 42},
        {kServer2 + 7, 2, 1, kServer2 + 7},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.accountID << " from " << testCase.fromServer);
        GameCommand_SetObserverMode observer(&mGame);
        observer.setAccountID(testCase.accountID);
        observer.translateServerIDs(testCase.fromServer, testCase.toServer);
        EXPECT_EQ(observer.getAccountID(), testCase.translated);
        GameCommand_LostPlayer lost(&mGame);
        lost.setAccountID(testCase.accountID);
        lost.translateServerIDs(testCase.fromServer, testCase.toServer);
        EXPECT_EQ(lost.getAccountID(), testCase.translated);
    }
}

class EarlyPassCommandTest : public GameCommandTest
{
protected:
    // Being a member, it exists before SetUp and until after TearDown, so the log file is written
    // and read while the directory is in place.
    TemporaryWorkingDirectory mWorkingDirectory;
};

TEST_F(EarlyPassCommandTest, AnEarlyPassIsMarkedAndItsCancelRecorded)
{
    GameCommand_PrePass pass(&mGame);
    pass.setPlayerID(2);
    EXPECT_TRUE(pass.execute());
    EXPECT_EQ(mGame.getPrePass(2), 1);
    GameCommand_PrePassCancel cancel(&mGame);
    cancel.setPlayerID(2);
    EXPECT_TRUE(cancel.execute());
    EXPECT_EQ(mGame.getPrePass(2), 0);
    // One line per command, in the order executed, with a tab between the word and the player id.
    EXPECT_EQ(mWorkingDirectory.read(kSessionCommandsLog), "prepass\t2\ncancelprepass\t2\n");
    // Neither applies the carried times nor records its description.
    EXPECT_TRUE(mGame.getGameCommandHistory().empty());
}

TEST_F(EarlyPassCommandTest, AReshuffleOnlyAppliesWhatEveryCommandCarries)
{
    GameCommand_Reshuffle reshuffle(&mGame);
    reshuffle.setPlayerID(2);
    // The order matters: the command took the times used when it was made, with 40 for player 3.
    // Changing the game's value to 1 afterwards lets the test see execute put 40 back.
    mGame.setElapsedTime(3, 1);
    EXPECT_TRUE(reshuffle.execute());
    EXPECT_EQ(mGame.getPlayerTimeUsed().at(3), 40);
    ASSERT_EQ(mGame.getGameCommandHistory().size(), 1u);
    EXPECT_EQ(mGame.getGameCommandHistory()[0], "Reshuffle Command\nGameID: 9\nPlayerID: 2\n");
}

// A target in the draw deck bearing a card, and the scout, held nowhere, as
// the card that takes a target's place.
class ReplaceCardTest : public GameCommandTest
{
protected:
    void SetUp() override
    {
        // mPlayer and mCard come from the base SetUp, so it has to run before the deck and the
        // cards are set up.
        GameCommandTest::SetUp();
        mDrawDeck = mPlayer->getPlayArea()->getDrawDeck();
        mTarget = addCard(mCard->getArchetypeID());
        mTarget->moveTo(mDrawDeck, kPlayAreaContainmentType);
        mBorne = addCard(mCard->getArchetypeID());
        // This makes a chain: the draw deck holds mTarget, and mTarget bears mBorne.
        mBorne->attachTo(mTarget);
    }

    // Puts mCard in the target's place on behalf of player 1. The player id is required, since
    // execute asserts on it.
    bool replace(const Card* target)
    {
        GameCommand_ReplaceCard command(&mGame);
        command.setupCard(mCard);
        command.setPlayerID(1);
        command.setTargetCardID(target->getElementID());
        return command.execute();
    }

    // Plain pointers for looking at the elements; the fixture does not delete them.
    PilePlayArea* mDrawDeck = nullptr;
    Card* mTarget = nullptr;
    Card* mBorne = nullptr;
};

// Moves into piles and to the discard pile are the game layer's; here the
// cards borne show what the replacement did.
TEST_F(ReplaceCardTest, ACardReplacingOneInAPileTakesOverWhatItBore)
{
    // What the borne card bears goes to the new card too.
    Card* borneByBorne = addCard(mCard->getArchetypeID());
    // The chain is now mTarget, mBorne, borneByBorne. The replacement flattens it: both cards end
    // up directly on mCard, and neither mTarget nor mBorne bears anything afterwards.
    borneByBorne->attachTo(mBorne);
    EXPECT_TRUE(replace(mTarget));
    for (const Card* borne : {mBorne, borneByBorne}) {
        EXPECT_EQ(borne->getContainingElement(), mCard) << borne->getElementID();
        EXPECT_EQ(borne->getCurrentContainmentType(), kBorneContainmentType) << borne->getElementID();
    }
    EXPECT_TRUE(mTarget->getContainedElements(kBorneContainmentType).empty());
    EXPECT_TRUE(mBorne->getContainedElements(kBorneContainmentType).empty());
}

TEST_F(ReplaceCardTest, ACardReplacingABorneOneIsBorneByTheSameCard)
{
    EXPECT_TRUE(replace(mBorne));
    EXPECT_EQ(mCard->getContainingElement(), mTarget);
    EXPECT_EQ(mCard->getCurrentContainmentType(), kBorneContainmentType);
    // The bearer keeps its place in the deck; just the card on it is exchanged.
    EXPECT_EQ(mTarget->getContainingElement(), mDrawDeck);
}

TEST_F(ReplaceCardTest, ATargetThatIsNoCardLeavesTheIntroducedCardWhereItWas)
{
    PlayElement* before = mCard->getContainingElement();
    GameCommand_ReplaceCard command(&mGame);
    command.setupCard(mCard);
    command.setPlayerID(1);
    // The deck's id belongs to an existing element that is not a card. The command still reports
    // success but moves neither card.
    command.setTargetCardID(mDrawDeck->getElementID());
    EXPECT_TRUE(command.execute());
    EXPECT_EQ(mCard->getContainingElement(), before);
    EXPECT_EQ(mTarget->getContainingElement(), mDrawDeck);
    GameCommand_ReplaceCard withoutPlayer(&mGame);
    EXPECT_HV_ASSERT(withoutPlayer.execute(), "mPlayerID");
}

} // namespace
