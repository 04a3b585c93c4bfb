#include "common/all/componentfactory.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/containmenttype.h"
#include "common/game/card.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "rules/game/gameclassfactories.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxvotingphasestate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/processstateguard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class LoopbackTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        mMatch.startTurn(1);
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }

    // The council vote, waiting, and over it the commands' run: one dummy
    // event per id.
    static void runDummyEvents(VXGame& game, const std::vector<int32_t>& eventIDs)
    {
        StateMachine* machine = machineOf(game);
        machine->pushState(new VXVotingPhaseState(machine));
        EvaluationEnvironment environment;
        environment.setGame(&game);
        CommandObjectList commands;
        for (const int32_t eventID : eventIDs) {
            auto* command = new CommandObject_DummyEvent(&environment);
            command->setEmittedEvent(eventID);
            commands.push_back(command);
        }
        HandleResponseState* running = machine->createHandleResponseState();
        running->setCommands(commands);
        machine->pushState(running);
    }

    LoopbackMatch mMatch;
};

// The authority ends each event's emission at once and sends its synch
// point; the client waits in each emission until that synch point arrives.
TEST_F(LoopbackTest, DummyEventsRunOnBothSeatsTheClientWaitingForTheAuthoritysSynchPoints)
{
    StackBalance authorityBalance(*machineOf(mMatch.authority()));
    StackBalance clientBalance(*machineOf(mMatch.client()));
    runDummyEvents(mMatch.authority(), {20082, 20083});
    runDummyEvents(mMatch.client(), {20082, 20083});
    EXPECT_EQ(machineOf(mMatch.authority())->getStateCount(), 1u);
    StateMachine* client = machineOf(mMatch.client());
    ASSERT_EQ(client->getStateCount(), 3u);
    auto* waiting = dynamic_cast<VXProcessEventEmissionState*>(client->getCurrentState());
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(waiting->getEventID(), 20082);
    EXPECT_NE(mMatch.firstDifference(), "");

    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), 2);
    EXPECT_EQ(mMatch.firstDifference(), "");
    EXPECT_EQ(client->getCurrentState()->getClassID(), VXVotingPhaseState::kClassID);
    // The run's results were handed down to the combat phase.
    for (StateMachine* machine : {machineOf(mMatch.authority()), client}) {
        EXPECT_EQ(machine->getReturnValueMapCount(), 1u);
        machine->clearStates();
        machine->clearReturnValueMaps();
    }
}

// A synch point that ends the client's emission makes the client answer with
// nothing, so the exchange ends; a client that keeps answering would hit the
// bound instead of hanging.
TEST_F(LoopbackTest, TheExchangeEndsWhenBothGamesAreQuiet)
{
    EXPECT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), 0);
}

TEST_F(LoopbackTest, ACardChangedOnTheClientIsReported)
{
    std::vector<VXCard*> cards;
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(game, 1);
        card->moveTo(game->getPlayer(1)->getHolderCard(), kPlayAreaContainmentType);
        cards.push_back(card);
    }
    ASSERT_EQ(cards[0]->getElementID(), cards[1]->getElementID());
    EXPECT_EQ(mMatch.firstDifference(), "");
    // Over to the other seat.
    cards[1]->moveTo(mMatch.client().getPlayer(2)->getHolderCard(), kPlayAreaContainmentType);
    const std::string difference = mMatch.firstDifference();
    EXPECT_EQ(difference.rfind("card " + std::to_string(cards[1]->getElementID()) + ": authority in ", 0), 0u)
        << difference;
}

// A message that every game answers with the same message to every seat.
class EchoCommand : public GameCommand
{
public:
    static constexpr int32_t kClassID = 9990;

    EchoCommand() = default;
    explicit EchoCommand(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    std::string getClassName() const override { return "EchoCommand"; }
    NetworkCommand* clone() const override { return cloneOnGame<EchoCommand>(); }
    bool execute() override
    {
        GameCommand::execute();
        requireGame()->sendGameCommand(0, new EchoCommand(requireGame()));
        return true;
    }
};

TEST_F(LoopbackTest, AMessageLoopEndsAtTheBoundOfDeliveries)
{
    ComponentFactory::registerPersistentClass<EchoCommand>();
    mMatch.authority().sendGameCommand(0, new EchoCommand(&mMatch.authority()));
    EXPECT_FALSE(mMatch.deliverAll());
    EXPECT_EQ(mMatch.getDeliveries(), LoopbackMatch::kMaxDeliveries + 1);
    // Nothing is left queued.
    EXPECT_TRUE(mMatch.deliverAll());
}

// Until the phases bring their steps, each seat ends its current phase in
// turn; the seats exchange what they send after each end. The combat phase
// ends by itself when no system is contested.
TEST(LoopbackMatchTest, AGameRunsIntoItsSecondTurnWithoutADifference)
{
    ProcessStateGuard::keepRegistrations();
    registerAllComponentFactories();
    LoopbackMatch match;
    for (VXGame* game : {&match.authority(), &match.client()})
        ASSERT_TRUE(game->advanceTurn());
    ASSERT_TRUE(match.deliverAll());
    EXPECT_EQ(match.firstDifference(), "");
    std::vector<int32_t> phases;
    for (int ended = 0; ended < 40 && match.authority().getTurnNumber() < 2; ++ended) {
        phases.push_back(match.authority().getCurrentTurn()->getCurrentPhase());
        for (VXGame* game : {&match.authority(), &match.client()})
            game->getCurrentTurn()->getCurrentStateMachine()->popState();
        ASSERT_TRUE(match.deliverAll());
        ASSERT_EQ(match.firstDifference(), "") << "after phase " << phases.back();
    }
    EXPECT_EQ(phases, (std::vector<int32_t>{41, 20037, 20039, 20042, 20028, 20040, 20029, 20030, 20032, 20033,
                                            20034, 20035, 20036, 20037, 20039, 20042}));
    EXPECT_EQ(match.client().getTurnNumber(), 2);
    EXPECT_EQ(match.authority().getCurrentTurn()->getCurrentPhase(), 20028);
}

TEST(LoopbackMatchTest, TheProcessWideGameStateIsLeftAsItWasFound)
{
    Game* before = Game::getCurrentGame();
    {
        LoopbackMatch match;
        EXPECT_EQ(Game::findGame(LoopbackMatch::kAuthorityGameID), &match.authority());
        EXPECT_EQ(Game::findGame(LoopbackMatch::kClientGameID), &match.client());
        EXPECT_EQ(Game::getCurrentGame(), before);
    }
    EXPECT_EQ(Game::getCurrentGame(), before);
    EXPECT_EQ(Game::findGame(LoopbackMatch::kAuthorityGameID), before);
}

} // namespace
