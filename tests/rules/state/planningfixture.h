#pragma once

#include "common/all/hverror.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// A standalone match of two players whose planning phase waits for the
// orders: player 1 holds a node where a scout costs 4 and a citizen 2, with
// 10 build points to plan with; player 2 a node where a scout costs 3, with
// 6 points. Each match keeps its command log under its match id. Player 1
// is the local seat.
class PlanningMatch
{
public:
    static constexpr int32_t kScout = QueuedCommand_ChangeProduction::kBuildQueueScout;
    static constexpr int32_t kCitizen = QueuedCommand_ChangeProduction::kBuildQueueCitizen;

    // Prepare sets the match up further before the planning starts.
    PlanningMatch(int32_t matchID, int32_t archetypeID, const std::function<void(PlanningMatch&)>& prepare = {})
    {
        game.setGameID(matchID);
        game.setMatchID(matchID);
        game.setLoggingEnabled(true);
        game.setServerMode(true);
        game.setStandaloneGame(true);
        board = new PlayArea;
        board->addToGame(&game);
        turn = new BoardTurn(board);
        turn->setGame(&game);
        game.setCurrentTurn(turn);
        for (int32_t seat = 0; seat < 2; ++seat)
            game.addPlayer(new VXPlayer);
        nodes[0] = addNode(1, archetypeID, {{20721, 4}, {20720, 2}}, 10);
        nodes[1] = addNode(2, archetypeID, {{20721, 3}}, 6);
        machine = turn->createStateMachine();
        if (prepare)
            prepare(*this);
        // A standalone planning phase passes its wait at once and pushes
        // the orders.
        machine->pushState(new VXPlanningPhaseState(machine));
        orders = dynamic_cast<VXSimultaneousQueuedPlayState*>(machine->getCurrentState());
        hv_assert(orders);
        game.deleteDisplayActions();
    }

    std::string commandLog() const
    {
        QFile file(QString("hv_game_%1.log").arg(game.getMatchID()));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

    // Each order of the player's list as its class id and parameters.
    std::vector<std::pair<int32_t, IntIntMap>> listOf(int32_t playerID) const
    {
        std::vector<std::pair<int32_t, IntIntMap>> list;
        const auto& lists = orders->getQueuedCommands();
        const auto found = lists.find(playerID);
        if (found == lists.end())
            return list;
        for (const QueuedCommand* order : found->second)
            list.emplace_back(order->getClassID(), order->getValue().getValueAsIntIntMap());
        return list;
    }

    int32_t nodeID(int32_t playerID) const { return nodes[playerID - 1]->getElementID(); }

    VXGame game;
    PlayArea* board = nullptr;
    VXGameTurn* turn = nullptr;
    VXCard* nodes[2] = {};
    StateMachine* machine = nullptr;
    VXSimultaneousQueuedPlayState* orders = nullptr;

private:
    VXCard* addNode(int32_t playerID, int32_t archetypeID, std::vector<std::pair<int32_t, int32_t>> costs,
                    int32_t buildPoints)
    {
        auto* node = new VXCard;
        node->addCardToGameForPlayer(&game, playerID);
        node->setArchetypeID(archetypeID);
        node->moveTo(board, kPlayAreaContainmentType);
        node->setInPlay(true);
        for (const auto& [key, cost] : costs)
            node->setProperty(key, integerValue(cost));
        node->setProperty(QueuedCommand_ChangeProduction::kTemporaryBuildPointsKey, integerValue(buildPoints));
        return node;
    }
};

// Planning matches on the card test's definitions and factories; the
// command logs go to a temporary working directory, made before the matches.
class PlanningTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerQueuedCommandFactories();
        mNodeArchetype = define(20, {});
    }

    int32_t mNodeArchetype = 0;
    TemporaryWorkingDirectory mWorkingDirectory;
};
