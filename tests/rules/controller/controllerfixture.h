#pragma once

#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/containmenttype.h"
#include "common/node/expressiontreenode.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/controller/vxplayercontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgamefixture.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxtutorialdb.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "testsupport/logdirectory.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/temporarysettings.h"
#include "testsupport/temporaryworkingdirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A turn whose cards are the players' and those of one board.
class ControllerBoardTurn : public VXGameTurn
{
public:
    explicit ControllerBoardTurn(PlayArea* board) : mBoard(board) {}
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// The rule tree of a script step or of a scenario's start-of-game rule: it
// builds what the function builds into the environment, and its result is
// whether it succeeds.
class StepTestNode : public ExpressionTreeNode
{
public:
    using Build = std::function<void(EvaluationEnvironment*)>;
    StepTestNode(Build build, bool succeeds) : mBuild(std::move(build)), mSucceeds(succeeds) {}
    bool evaluate(ValueData& result, EvaluationEnvironment* environment) override
    {
        mBuild(environment);
        result.setBoolean(mSucceeds);
        return true;
    }

private:
    Build mBuild;
    bool mSucceeds;
};

// Controllers of Ana (1), the computer (2) and the neutral seat, in a turn
// with a board and an empty state machine, keeping their record in the
// working directory; the settings, stores and logs are temporary.
class ControllerTest : public ::testing::Test
{
protected:
    static constexpr int32_t kMatchID = 7;
    using Integers = std::vector<std::pair<int32_t, int32_t>>;

    void SetUp() override
    {
        registerGameTestFactories();
        registerPropertyFactories();
        // A saved match holds the seats' queued orders, as the client's does.
        registerQueuedCommandFactories();
        setTestNetworkDefaults();
    }
    void TearDown() override { ClientApplication::instance()->clearDisplayActions(); }

    std::unique_ptr<VXMainController> seatedController()
    {
        auto controller = std::make_unique<VXMainController>();
        for (int32_t seat = 0; seat < 3; ++seat) {
            auto* player = new VXPlayer;
            player->setNeutralPlayer(seat == 2);
            controller->addPlayer(player);
        }
        controller->setGameID(9);
        controller->setMatchID(kMatchID);
        controller->setMyPlayerID(1);
        controller->setLoggingEnabled(true);
        auto* board = new PlayArea;
        board->addToGame(controller.get());
        mBoards[controller.get()] = board;
        auto* turn = new ControllerBoardTurn(board);
        turn->setGame(controller.get());
        controller->setCurrentTurn(turn);
        turn->createStateMachine();
        controller->deleteDisplayActions();
        return controller;
    }

    // Gives the controller a seat for Ana that waits for the kind and the
    // integer arguments; the seat has no script, which it has started (step
    // 1), so only an accepted input steps it on.
    static VXPlayerController& giveSeat(VXMainController& controller, int32_t kind, const Integers& expected)
    {
        auto* seat = new VXPlayerController;
        seat->setPlayerID(1);
        seat->setMainController(&controller);
        controller.setPlayerController(seat);
        seat->stepScript();
        seat->setExpectedInput(kind);
        seat->setExpectedArgs(waitValue(kind, expected));
        return *seat;
    }
    // The map of a script's wait: the kind under 0, then the arguments.
    static ValueData waitValue(int32_t kind, const Integers& expected)
    {
        ValueData wait;
        wait.ensureIntValueMap();
        const ValueData kindValue = integerValue(kind);
        wait.setIntValueMapEntry(0, &kindValue);
        for (const auto& [key, integer] : expected) {
            const ValueData value = integerValue(integer);
            wait.setIntValueMapEntry(key, &value);
        }
        return wait;
    }

    // Adds rule set n with the tree to the store's cache.
    static void addRuleSet(VXTutorialDB& store, int32_t ruleSetID, StepTestNode::Build build, bool succeeds = true)
    {
        auto* ruleSet = new RuleSetData;
        ruleSet->setRuleSetID(ruleSetID);
        ruleSet->setExpressionTree(new StepTestNode(std::move(build), succeeds));
        store.addToCache(ruleSet);
    }

    // The card definition of set 1 with the properties, in the archetype store.
    static int32_t define(int32_t cardNumber, MatchRecords::Properties properties)
    {
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(1, cardNumber, properties);
        const int32_t archetypeID = archetype->getArchetypeID();
        if (!ArchetypeDB::instance().getArchetype(archetypeID))
            ArchetypeDB::instance().addToCache(archetype.release());
        return archetypeID;
    }
    // A card of the player and definition on the controller's board, or held
    // by the holder.
    VXCard* addCard(VXMainController& controller, int32_t playerID, int32_t archetypeID, VXCard* holder = nullptr)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&controller, playerID);
        card->setArchetypeID(archetypeID);
        if (holder)
            card->moveTo(holder, kBorneContainmentType);
        else
            card->moveTo(mBoards[&controller], kPlayAreaContainmentType);
        card->setInPlay(true);
        return card;
    }

    // The record lines of the match written so far, forgotten afterwards.
    std::string takeRecord(int32_t matchID = kMatchID)
    {
        const std::string name = "hv_game_" + std::to_string(matchID) + ".log";
        std::string record = mWorkingDirectory.read(name);
        QFile::remove(QString::fromStdString(mWorkingDirectory.path(name)));
        return record;
    }
    // The types of the display actions the controller queued, forgotten.
    static std::vector<int32_t> takeShownTypes(Game& game)
    {
        std::vector<int32_t> types;
        for (const DisplayAction* action : game.getDisplayActions())
            types.push_back(action->getType());
        game.deleteDisplayActions();
        return types;
    }

    TemporaryDataDirectory mData;
    TemporaryLogDirectory mLogs;
    TemporaryWorkingDirectory mWorkingDirectory;
    TemporarySettings mSettings;
    std::map<const VXMainController*, PlayArea*> mBoards;
};
