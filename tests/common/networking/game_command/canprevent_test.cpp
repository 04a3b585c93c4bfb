/*
 * Follows the list of players who may prevent a play, from its archived bytes to its effect on the
 * play and its sending by the authority. The test card offers one action, and play() puts that
 * action on the state machine above a simple bottom state. On a client the play then waits until
 * the command brings the list; on the authority a cost of the card names the players while the
 * play is being paid, and the test reads the command from the seats' outgoing queues.
 */
#include "playphasecommandfixture.h"

#include "common/networking/game_command/gamecommand_canprevent.h"
#include "common/property/action.h"
#include "common/state/actionplayedstate.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture's action and the map that play() pushes must carry the same id, since the map names
// the action by this number alone.
constexpr int32_t kPreventablePlayActionID = 9301;

// A card with one play action; its costs, when the test gives them, hand the
// play the preventers the authority chose while it pays.
class PreventableCard : public Card
{
public:
    // Offers the action whatever kind is asked for. The card only borrows it; the fixture's
    // unique_ptr owns it and must outlive any play of the card.
    bool getArchetypePlayActions(ActionList& actions, int32_t kind) override
    {
        actions.push_back(mAction);
        return true;
    }
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override { return true; }
    bool getCardActionCosts(Action* action, EvaluationEnvironment* environment) override;
    bool getCardActionEffects(Action* action, EvaluationEnvironment* environment) override { return true; }

    Action* mAction = nullptr;
    // Left empty, it adds no cost, so a client's play reaches its wait without preventers. To have
    // an effect it must be filled before play() is called, and its order is the order announced.
    std::vector<int32_t> mPreventersDuringCosts;
};

// Names the preventers to the play that pays it.
class NamingPreventersCost : public CommandObject
{
public:
    NamingPreventersCost(EvaluationEnvironment* environment, std::vector<int32_t> playerIDs)
        : CommandObject(environment), mPlayerIDs(std::move(playerIDs))
    {
        mCommandTypeName = "NamingPreventersCost";
    }

    // While the costs are paid another state lies on top of the play, so the play is found as the
    // previous state of the current one. Run at any other depth, the cast gives null and the
    // assertion fails.
    bool doCommand(CommandResult& result) override
    {
        StateMachine* machine = getGame()->getCurrentTurn()->getCurrentStateMachine();
        auto* play = dynamic_cast<ActionPlayedState*>(machine->getCurrentState()->getPreviousState());
        hv_assert(play);
        return play->setPreventingPlayers(mPlayerIDs);
    }

private:
    std::vector<int32_t> mPlayerIDs;
};

bool PreventableCard::getCardActionCosts(Action* action, EvaluationEnvironment* environment)
{
    environment->setCurrentEvaluationState(1);
    // An empty list adds no command at all, which differs from a command that names nobody to the
    // play.
    if (!mPreventersDuringCosts.empty())
        environment->addCommandObject(new NamingPreventersCost(environment, mPreventersDuringCosts));
    return true;
}

// The state below the play answers for itself where a bottom state would
// ask the state below it, and shows no dialog.
class PlayWindow : public BottomState
{
public:
    using BottomState::BottomState;

    // The qualified call passes over BottomState's own override and runs the StateMachineState
    // version, so the answer does not depend on a state below this one.
    bool isInputFromActivePlayer(int32_t playerID) override
    {
        return StateMachineState::isInputFromActivePlayer(playerID);
    }
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
    }
    void refreshPhaseDialog() override {}
    bool shouldDoExpireEvent() override { return StateMachineState::shouldDoExpireEvent(); }
};

// Match 9 of players 1 and 2 in a play phase, player 1 active; the machine
// has a bottom state, above which player 1's card is played.
class CanPreventTest : public PlayPhaseCommandTest
{
protected:
    // The window goes onto the machine first so that a play has a state beneath it. The action
    // gets its id before the card that offers it joins the game.
    void SetUp() override
    {
        PlayPhaseCommandTest::SetUp();
        mWindow = new PlayWindow(mMachine, mJournal);
        mMachine->pushState(mWindow);
        mAction = std::make_unique<Action>();
        mAction->setActionID(kPreventablePlayActionID);
        mCard = new PreventableCard;
        mCard->mAction = mAction.get();
        mCard->addCardToGameForPlayer(&mGame, 1);
    }

    // Starts player 1's play of the card and returns whether the state could be pushed. The map
    // with the player, the card's element id and the action id goes onto the machine before the
    // state that is to play them.
    bool play()
    {
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, mCard->getElementID());
        map->setIntegerValue(kActionReturn, kPreventablePlayActionID);
        mMachine->pushReturnValueMap(map);
        return mMachine->pushState(mMachine->createActionPlayedState());
    }

    // Gives null when the state on top is not a play, so a test checks the result before relying
    // on it.
    ActionPlayedState* currentPlay() const { return dynamic_cast<ActionPlayedState*>(mMachine->getCurrentState()); }

    // Sets no player id, which is why the archived bytes and the described text show PlayerID 0.
    static std::unique_ptr<GameCommand_CanPrevent> canPrevent(Game* game, const std::vector<int32_t>& playerIDs)
    {
        auto command = std::make_unique<GameCommand_CanPrevent>(game);
        command->setPlayers(playerIDs);
        return command;
    }

    PlayWindow* mWindow = nullptr;
    std::unique_ptr<Action> mAction;
    PreventableCard* mCard = nullptr;
};

// Players 3 and 2 of match 9, with the common fields of a command bound to
// it and stamped 7/1.
const std::vector<uint8_t> kCanPreventBytes{
    0x2e, 0x09, 0x02, 0x2e, 0x09, 0x02, 0x2e, 0x09, 0x02, // class id 158, version 2, three times
    0x00,                                                 // PlayerID
    0x09,                                                 // GameID
    0x07, 0x01,                                           // TimeStamp, low half then high half
    0x02, 0x03, 0x28, 0x02, 0x05, 0x0c,                   // time used: 3 -> 40, 5 -> 12
    0x02, 0x03, 0x02,                                     // 2 players: 3, 2
};

TEST_F(CanPreventTest, TheListIsArchivedInOrderAndReadBackThroughTheFactory)
{
    std::unique_ptr<GameCommand_CanPrevent> command = canPrevent(&mGame, {3, 2});
    // A fixed stamp makes the bytes repeatable, so they can be compared with the constant above.
    command->setTimeStamp(7, 1);
    EXPECT_EQ(archiveBytes(*command), kCanPreventBytes);

    bool complete = false;
    std::unique_ptr<GameCommand> read = readBack(kCanPreventBytes, complete);
    ASSERT_TRUE(complete);
    // The cast to a reference throws if the factory built another type, so a wrong class ends the
    // test here. The order 3, 2 must survive reading, cloning and describing, because the order
    // decides who is asked.
    auto& canPreventRead = dynamic_cast<GameCommand_CanPrevent&>(*read);
    EXPECT_EQ(canPreventRead.getPlayers(), (std::vector<int32_t>{3, 2}));
    std::unique_ptr<NetworkCommand> clone(canPreventRead.clone());
    EXPECT_EQ(archiveBytes(*clone), kCanPreventBytes);

    std::string text;
    clone->describe(text);
    EXPECT_EQ(text, "Can Prevent Game Command\nGameID: 9\nPlayerID: 0\nPlayer 3 can prevent\nPlayer 2 can prevent\n");
}

// A cut inside the headers or the common fields fails the read; a cut inside
// the list of players is the assertion "false".
TEST_F(CanPreventTest, ACutHeaderFailsTheReadAndACutListAsserts)
{
    // The list takes the last 3 of the 22 bytes, its count and two ids, so listStart is 19.
    // Lengths 0 to 18 fail the read and 19 to 21 assert; the full 22 are not tried.
    const size_t listStart = kCanPreventBytes.size() - 3;
    for (size_t length = 0; length < kCanPreventBytes.size(); ++length) {
        SCOPED_TRACE(length);
        BinaryStream stream;
        load(stream, std::vector<uint8_t>(kCanPreventBytes.begin(), kCanPreventBytes.begin() + length));
        GameCommand_CanPrevent command;
        if (length < listStart)
            EXPECT_FALSE(command.reconstructComponentFromData(stream));
        else
            EXPECT_HV_ASSERT(command.reconstructComponentFromData(stream), "false");
    }
}

TEST_F(CanPreventTest, AClientsPlayWaitingForThePreventersAsksTheLastKnownOne)
{
    ASSERT_TRUE(play());
    ActionPlayedState* state = currentPlay();
    ASSERT_NE(state, nullptr);
    // The command has an effect on a play only if that play is waiting for it, so this state is
    // required before the list arrives.
    ASSERT_EQ(state->getNextStep(), ActionPlayedState::kWaitPreventersActionPlayedState);

    mGame.generalLog(true);
    // Match 9 has no player 9, so that id is dropped and players 1 and 2 remain. The last one
    // left, player 2, is asked, and the play moves on to waiting for the answer.
    EXPECT_TRUE(canPrevent(&mGame, {1, 2, 9})->execute());
    EXPECT_NE(mGame.generalLog().find("GameCommand_CanPrevent.execute\n"), std::string::npos);
    EXPECT_EQ(state->getPreventingPlayerList(), (std::vector<Player*>{mPlayer, mGame.getPlayer(2)}));
    EXPECT_EQ(state->getPreventingPlayer(), mGame.getPlayer(2));
    EXPECT_EQ(state->getWaiting(), ActionPlayedState::kWaitPreventAnswerActionPlayedState);
}

TEST_F(CanPreventTest, WithoutAPlayBeingPlayedTheListIsDropped)
{
    // Only the window is on the machine here. The command still reports success and leaves the
    // window as the current state, and the second game below gives the same result.
    EXPECT_TRUE(canPrevent(&mGame, {2})->execute());
    EXPECT_EQ(mMachine->getCurrentState(), mWindow);

    RulesTestGame withoutTurn;
    EXPECT_TRUE(canPrevent(&withoutTurn, {2})->execute());
}

TEST_F(CanPreventTest, TheAuthorityTellsEverySeatWhoMayPreventInTheirOrder)
{
    mGame.setServerMode(true);
    // The names must be set before play(), because the cost that carries them is created while the
    // play runs.
    mCard->mPreventersDuringCosts = {2, 1};
    ASSERT_TRUE(play());
    for (int32_t seat : {1, 2}) {
        SCOPED_TRACE(seat);
        std::vector<std::vector<int32_t>> announced;
        // Empties the seat's queue and frees each command taken, whatever its type. Collecting
        // every list, not just the first, makes a repeated announcement fail the comparison below,
        // which expects the single list 2, 1.
        while (GameCommand* sent = mGame.popOutgoingCommand(seat)) {
            std::unique_ptr<GameCommand> owned(sent);
            if (auto* canPrevent = dynamic_cast<GameCommand_CanPrevent*>(sent)) {
                EXPECT_EQ(canPrevent->getPlayerID(), 0);
                announced.push_back(canPrevent->getPlayers());
            }
        }
        EXPECT_EQ(announced, (std::vector<std::vector<int32_t>>{{2, 1}}));
    }
    // The authority goes on to ask the last of them.
    EXPECT_EQ(currentPlay()->getPreventingPlayer(), mPlayer);
}

} // namespace
