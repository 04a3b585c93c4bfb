#pragma once

#include "common/client/displayaction.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/game/gameclassfactories.h"
#include "rules/game/vxattributemodifier.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/queuedcommands/queuedcommand.h"
#include "rules/state/statefactories.h"
#include "testsupport/testfactories.h"
#include "testsupport/values.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

// A match of the game that records what the turn asks of it: the turn
// advances (the next turn is left to the test), the expired durations and
// the recomputations of the attributes.
class TurnTestGame : public VXGame
{
public:
    bool advanceTurn() override
    {
        ++mTurnsAdvanced;
        return true;
    }
    bool expireCommands(int32_t duration) override
    {
        mExpired.push_back(duration);
        return VXGame::expireCommands(duration);
    }
    void updateAttributes(EvaluationEnvironment* environment) override { ++mAttributeUpdates; }

    // Makes a turn of the number current, with a fresh machine.
    VXGameTurn* startTurn(int32_t turnNumber)
    {
        auto* turn = static_cast<VXGameTurn*>(createGameTurn());
        turn->setGame(this);
        turn->setTurnNumber(turnNumber);
        setTurnNumber(turnNumber);
        setCurrentTurn(turn);
        turn->createStateMachine();
        return turn;
    }

    // The same turn in its planning phase, reached by leaving the begin-turn
    // phase.
    VXGameTurn* startPlanningTurn(int32_t turnNumber)
    {
        VXGameTurn* turn = startTurn(turnNumber);
        turn->enterPhase(20028);
        turn->getCurrentStateMachine()->popState();
        return turn;
    }

    // The phase numbers of the turn lines queued since the last call.
    std::vector<int32_t> takeTurnLinePhases()
    {
        std::vector<int32_t> phases;
        for (const DisplayAction* action : getDisplayActions()) {
            int32_t turn = 0;
            int32_t phase = 0;
            if (action->getType() == 21
                && std::sscanf(action->getArg(1).getValueAsString().c_str(), "MatchID: %*s Turn: %d PhaseName: %d",
                               &turn, &phase) == 2)
                phases.push_back(phase);
        }
        deleteDisplayActions();
        return phases;
    }

    int32_t mTurnsAdvanced = 0;
    std::vector<int32_t> mExpired;
    int32_t mAttributeUpdates = 0;
};

// An order that tells the test when it is deleted, by its number.
class TrackedOrder : public QueuedCommand
{
public:
    TrackedOrder(int32_t id, std::map<int32_t, int32_t>& deletions) : mDeletions(deletions) { setID(id); }
    ~TrackedOrder() override { ++mDeletions[getID()]; }

private:
    std::map<int32_t, int32_t>& mDeletions;
};

// The classes a stored match of the game recreates by class id.
inline void registerGameTestFactories()
{
    registerTestFactories();
    registerGameClassFactories();
    registerStateFactories();
}

// Installs a static modifier of the card's key by the amount, from the
// source card; false when its setup fails.
inline bool addStaticModifier(Game& game, Card* card, Card* source, int32_t key, int32_t amount)
{
    auto* modifier = new VXAttributeModifier;
    modifier->setGame(&game);
    modifier->setModifierType(kStaticAttributeModifierType);
    EvaluationEnvironment environment;
    environment.setGame(&game);
    const ValueData value = integerValue(amount);
    if (!modifier->setup(source, nullptr, key, &value, nullptr, &environment)) {
        delete modifier;
        return false;
    }
    card->addModifier(key, modifier, &environment);
    return true;
}
