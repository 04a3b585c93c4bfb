#pragma once

#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/player.h"
#include "common/game/gameturn.h"
#include "common/game/playarea.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/actionplayedstate.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/values.h"
#include "testsupport/rulestestgame.h"
#include "testsupport/testfactories.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr int32_t kEmissionTestPhase = 20031;
constexpr int32_t kEmittedEvent = 40;
constexpr int32_t kInnerEvent = 41;
// The turn's event before any emission.
constexpr int32_t kEventBefore = 5;

// A turn in a phase whose one play area is the board, so that the cards
// placed there are in play.
class EmissionTurn : public GameTurn
{
public:
    int32_t getCurrentBroadPhaseID() const override { return kEmissionTestPhase; }
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mBoard);
        return true;
    }

    PlayArea* mBoard = nullptr;
};

// What a card was asked when its action's preconditions were tested.
struct PlayabilityAsked
{
    bool testingPreconditions = false;
    bool withEnterState = false;
    int32_t playerID = 0;
    bool flag = false;

    bool operator==(const PlayabilityAsked&) const = default;
};

// A card whose actions are playable as the test says; it notes each question.
class ResponseCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        const Player* player = environment->getPlayer();
        mAsked.push_back({environment->getTestingPreconditions(), environment->getWithEnterState(),
                          player ? player->getPlayerID() : 0, flag});
        return mPlayable;
    }

    bool mPlayable = true;
    std::vector<PlayabilityAsked> mAsked;
};

// What a response's resolution found when it began, and the turn's event
// once the event it emitted in its turn was over.
struct ResponsePlay
{
    // Keys 4, 3, 5 and 53 of its map.
    std::vector<int32_t> integers;
    bool ignorePlayer = false;
    bool clearTarget = false;
    int32_t activePlayerID = 0;
    int32_t currentEvent = 0;
    // The counter of the emission that played it.
    int32_t emissionCounter = 0;
    int32_t currentEventAfterInner = 0;

    bool operator==(const ResponsePlay&) const = default;
};

// How the responses' resolutions behave, and what they found.
struct PlayScript
{
    std::vector<ResponsePlay> plays;
    // The cancel strategy each resolution ends with, in playing order; 0
    // beyond the list.
    std::vector<int32_t> cancelStrategies;
    // The first resolution emits this event before it ends (0: none).
    int32_t innerEvent = 0;
    // The resolutions never end by themselves.
    bool hold = false;
};

// Stands for the resolution of a response: takes its map, notes what it
// found and ends as the script says, handing a result down as a resolution
// does.
class RecordingPlay : public ActionPlayedState
{
public:
    RecordingPlay(StateMachine* machine, PlayScript& script) : ActionPlayedState(machine), mScript(script) {}

    bool enterState() override
    {
        const std::unique_ptr<ReturnValueMap> map(mMachine->popReturnValueMap());
        const Player* active = getCurrentTurn()->getActivePlayer();
        const auto* emission = dynamic_cast<const ProcessEventEmissionState*>(getPreviousState());
        ResponsePlay play;
        for (int32_t key : {kPlayerReturn, kCardPlayedReturn, kActionReturn, kOriginCardReturn})
            play.integers.push_back(map && map->hasIntegerKey(key) ? map->getIntegerValue(key) : -1);
        play.ignorePlayer = map && map->getBooleanValue(kIgnorePlayerReturn);
        play.clearTarget = map && map->getBooleanValue(kClearTargetReturn);
        play.activePlayerID = active ? active->getPlayerID() : 0;
        play.currentEvent = getCurrentTurn()->getCurrentEvent();
        play.emissionCounter = emission ? emission->getCounterEventID() : -1;
        mIndex = mScript.plays.size();
        mScript.plays.push_back(play);
        if (mIndex == 0 && mScript.innerEvent != 0)
            return mMachine->pushState(mMachine->createEventEmissionFor(mScript.innerEvent));
        return mScript.hold || end();
    }
    bool restoreState() override
    {
        mScript.plays[mIndex].currentEventAfterInner = getCurrentTurn()->getCurrentEvent();
        return end();
    }
    bool leaveState() override { return true; }

private:
    bool end()
    {
        if (mIndex < mScript.cancelStrategies.size())
            setCancelStrategy(mScript.cancelStrategies[mIndex]);
        auto* result = new ReturnValueMap;
        result->setBooleanValue(kResultReturn, true);
        mMachine->pushReturnValueMap(result);
        return finishState();
    }

    PlayScript& mScript;
    size_t mIndex = 0;
};

// An emission that opens no response window, as a game's own.
class WindowlessEmission : public ProcessEventEmissionState
{
public:
    explicit WindowlessEmission(StateMachine* machine) : ProcessEventEmissionState(machine)
    {
        mDoneDoublePass = true;
    }
};

// A machine whose responses resolve in RecordingPlays and whose emissions
// are windowless.
class EmissionMachine : public StateMachine
{
public:
    explicit EmissionMachine(PlayScript& script) : mScript(script) {}

    ProcessEventEmissionState* createProcessEventEmissionState() override { return new WindowlessEmission(this); }
    ActionPlayedState* createActionPlayedState() override { return new RecordingPlay(this, mScript); }

private:
    PlayScript& mScript;
};

// The state below the emission, with an environment for it to copy: it
// notes the cancel strategy it is restored with and the dialogs it is asked
// to show.
class FloorState : public StateMachineState
{
public:
    explicit FloorState(StateMachine* machine) : StateMachineState(machine) { setStateName("FloorState"); }

    bool enterState() override { return createEnvironment(); }
    bool restoreState() override
    {
        mRestoredWith.push_back(mCancelStrategy);
        mCancelStrategy = 0;
        return true;
    }
    void setCancelStrategy(int32_t strategy) override { mCancelStrategy = strategy; }
    void showPhaseDialog(int32_t playerID, const std::string& phaseName, const std::string& dialogText,
                         const std::string& button1, const std::string& button2, const std::string& waitText) override
    {
        mShown.push_back({std::to_string(playerID), phaseName, dialogText, button1, button2, waitText});
    }

    std::vector<int32_t> mRestoredWith;
    std::vector<std::vector<std::string>> mShown;

private:
    int32_t mCancelStrategy = 0;
};

// Two players of a match in a phase, player 1 active, event kEventBefore
// current, with a floor state on the turn's machine; a client unless the
// test makes it the authority.
class EventEmissionTest : public ::testing::Test
{
protected:
    // One response to kEmittedEvent in the phase.
    struct Response
    {
        int32_t playerID;
        int32_t actionID;
        bool automatic;
        bool playable;
        int32_t originID;
    };

    void SetUp() override
    {
        registerTestFactories();
        setTestNetworkDefaults();
        mGame.addPlayer(new Player);
        mGame.addPlayer(new Player);
        mTurn = new EmissionTurn;
        mTurn->setGame(&mGame);
        mTurn->mBoard = new PlayArea;
        mTurn->mBoard->addToGame(&mGame);
        mArchetypeID = addDefinition();
        mTurn->setActivePlayer(mGame.getPlayer(1));
        mTurn->setCurrentEvent(kEventBefore);
        mGame.setCurrentTurn(mTurn);
        mMachine = new EmissionMachine(mScript);
        mMachine->setGame(&mGame);
        mTurn->setCurrentStateMachine(mMachine);
        mFloor = new FloorState(mMachine);
        mMachine->pushState(mFloor);
        mGame.generalLog(true);
    }

    void TearDown() override
    {
        ArchetypeDB::destroyInstance();
        ActionDB::destroyInstance();
    }

    // The definition of the response cards, kept by the archetype store.
    static int32_t addDefinition()
    {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(1));
        data->setProperty(Archetype::kCardNumberKey, integerValue(1));
        data->setProperty(Archetype::kTitleKey, stringValue("Responder"));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        return archetype.release()->getArchetypeID();
    }

    // A card of the player on the board whose action answers the event.
    ResponseCard* addResponse(const Response& response, int32_t eventID = kEmittedEvent)
    {
        auto* card = new ResponseCard;
        card->addCardToGameForPlayer(&mGame, response.playerID);
        card->setArchetypeID(mArchetypeID);
        card->moveTo(mTurn->mBoard, kPlayAreaContainmentType);
        card->mPlayable = response.playable;
        mActions.push_back(std::make_unique<Action>());
        Action* action = mActions.back().get();
        action->setActionID(response.actionID);
        action->setAutomatic(response.automatic);
        card->installAction(eventID, kEmissionTestPhase, card, action, response.originID);
        mGame.installAction(eventID, kEmissionTestPhase, card, action, response.originID);
        return card;
    }

    // The map a resolution is expected to find for the card's response.
    static std::vector<int32_t> playedMap(const Card* card, int32_t actionID, int32_t originID)
    {
        return {card->getPlayerID(), card->getElementID(), actionID, originID};
    }

    int32_t activePlayerID() const { return mTurn->getActivePlayer() ? mTurn->getActivePlayer()->getPlayerID() : 0; }

    TemporaryLogDirectory mLogs;
    // Outlive the game, whose tables point at them.
    std::vector<std::unique_ptr<Action>> mActions;
    PlayScript mScript;
    RulesTestGame mGame;
    EmissionTurn* mTurn = nullptr;
    EmissionMachine* mMachine = nullptr;
    FloorState* mFloor = nullptr;
    int32_t mArchetypeID = 0;
};
