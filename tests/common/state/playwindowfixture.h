#pragma once

#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/networking/game_command/gamecommand_buttonpressed.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/playstatefixture.h"
#include "common/state/stackbalance.h"
#include "testsupport/showntexts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// What a card was asked while a window looked at it.
struct CardQuestion
{
    int32_t actionID = 0;
    int32_t originID = 0;
    int32_t playerID = 0;
    bool testingPreconditions = false;
    bool withEnterState = true;
};

// A card whose play actions, playable actions and drop targets the test
// sets; it notes the environments it is asked in.
class ScriptedPlayCard : public Card
{
public:
    bool getPlayActions(ActionList& actions, int32_t kind) override
    {
        actions.insert(actions.end(), mPlayActions.begin(), mPlayActions.end());
        return true;
    }
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        mPlayabilityQuestions.push_back(question(environment));
        return mPlayable.count(action) != 0;
    }
    bool getValidTargets(CardList& targets, EvaluationEnvironment* environment) override
    {
        mTargetQuestions.push_back(question(environment));
        targets = mDropTargets;
        return true;
    }

    ActionList mPlayActions;
    std::set<Action*> mPlayable;
    CardList mDropTargets;
    std::vector<CardQuestion> mPlayabilityQuestions;
    std::vector<CardQuestion> mTargetQuestions;

private:
    static CardQuestion question(EvaluationEnvironment* environment)
    {
        const Action* action = environment->getCurrentAction();
        const PlayElement* origin = environment->getOriginCard();
        const Player* player = environment->getPlayer();
        return {action ? action->getActionID() : 0, origin ? origin->getElementID() : 0,
                player ? player->getPlayerID() : 0, environment->getTestingPreconditions(),
                environment->getWithEnterState()};
    }
};

// The resolution a window hands a play to: it keeps the map pushed for it
// and stays current until the test ends it with a result.
class RecordedResolution : public ActionPlayedState
{
public:
    explicit RecordedResolution(StateMachine* machine) : ActionPlayedState(machine) {}

    bool enterState() override
    {
        mPlayMap.reset(mMachine->popReturnValueMap());
        return true;
    }
    bool restoreState() override { return true; }
    bool leaveState() override { return true; }

    // Hands the result down as a resolution does and ends.
    void finish(bool result)
    {
        auto* resultMap = new ReturnValueMap;
        resultMap->setBooleanValue(kResultReturn, result);
        mMachine->pushReturnValueMap(resultMap);
        mMachine->popState();
    }

    std::unique_ptr<ReturnValueMap> mPlayMap;
};

// The phase below the windows: it shows the dialogs the windows ask for and
// has an environment of its own.
class WindowPhaseState : public StateMachineState
{
public:
    explicit WindowPhaseState(StateMachine* machine) : StateMachineState(machine)
    {
        setStateName("WindowPhaseState");
        setPhaseDialogText("Play cards.");
    }

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override { return true; }
};

// A machine whose resolution states are recorded ones.
class WindowTestMachine : public StateMachine
{
public:
    ActionPlayedState* createActionPlayedState() override
    {
        ++mResolutionsMade;
        return new RecordedResolution(this);
    }

    int32_t mResolutionsMade = 0;
};

// A match whose players' active cards the test sets.
class WindowTestGame : public RulesTestGame
{
public:
    bool getActiveCards(int32_t playerID, CardList& cards) override
    {
        cards = mActiveCards[playerID];
        return true;
    }

    std::map<int32_t, CardList> mActiveCards;
};

// Two players, player 1 active and this client's, in a phase, with a bottom
// state on a machine that records resolutions. Player 1 holds a card in hand
// with the play actions 40 and 41 (only 40 playable) and has a card in play.
class PlayWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerTestFactories();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mGame.setMyPlayerID(1);
        mTurn = new PlayPhaseTurn;
        mTurn->setGame(&mGame);
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mGame.setCurrentTurn(mTurn);
        mMachine = new WindowTestMachine;
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        mBottom = new WindowPhaseState(mMachine);
        mMachine->pushState(mBottom);
        // Kept by the action store, which the environments ask.
        for (int32_t actionID : {40, 41}) {
            auto* action = new Action;
            action->setActionID(actionID);
            ActionDB::instance().addToCache(action);
            mActions.push_back(action);
        }
        mInHand = addScriptedCard(hand(1));
        mInPlay = addScriptedCard(nullptr);
        mGame.generalLog(true);
    }

    void TearDown() override { ActionDB::destroyInstance(); }

    PilePlayArea* hand(int32_t playerID) { return mGame.getPlayer(playerID)->getPlayArea()->getHand(); }

    // A card of player 1 with both actions, only 40 playable, in the area
    // (or in no area).
    ScriptedPlayCard* addScriptedCard(PlayElement* area)
    {
        auto* card = new ScriptedPlayCard;
        card->addCardToGameForPlayer(&mGame, 1);
        card->mPlayActions = {mActions[0], mActions[1]};
        card->mPlayable = {mActions[0]};
        if (area)
            card->moveTo(area, kPlayAreaContainmentType);
        return card;
    }

    // The resolution on top of the machine, or null.
    RecordedResolution* resolution() const { return dynamic_cast<RecordedResolution*>(mMachine->getCurrentState()); }

    // The texts sent to this client's player, taken out of the display queue.
    std::vector<std::string> takeTexts() { return takeShownTexts(mGame); }

    // The buttons pressed in the commands queued for the other seats, as
    // "player:button", taken out of the queues.
    std::vector<std::string> takeSentButtons()
    {
        std::vector<std::string> presses;
        for (int32_t playerID : {1, 2}) {
            for (GameCommand* command : mGame.getOutgoingCommands(playerID)) {
                if (auto* press = dynamic_cast<GameCommand_ButtonPressed*>(command))
                    presses.push_back(std::to_string(press->getPlayerID()) + ":" +
                                      std::to_string(press->getButtonID()));
                delete command;
            }
            mGame.getOutgoingCommands(playerID).clear();
        }
        return presses;
    }

    bool logHas(const std::string& line) { return mGame.generalLog().find(line) != std::string::npos; }

    TemporaryLogDirectory mLogs;
    WindowTestGame mGame;
    PlayPhaseTurn* mTurn = nullptr;
    WindowTestMachine* mMachine = nullptr;
    WindowPhaseState* mBottom = nullptr;
    std::vector<Action*> mActions;
    ScriptedPlayCard* mInHand = nullptr;
    ScriptedPlayCard* mInPlay = nullptr;
};
