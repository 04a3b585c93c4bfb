#pragma once

#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/state/statemachine.h"
#include "common/property/archetypedb.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgamefixture.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/propertyfactories.h"
#include "rules/queuedcommands/queuedcommand_moveentitytofleet.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/matchrecords.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A match that keeps the player input it is given instead of acting on it:
// {0, player, button} for a button, {1, player, list, item} for a list
// choice, {2, player, category, voter} for a voter drag.
class SeatInputGame : public VXGame
{
public:
    bool buttonPressed(int32_t playerID, int32_t buttonID, bool remote) override
    {
        if (mStatesTakeButtons)
            return VXGame::buttonPressed(playerID, buttonID, remote);
        mInputs.push_back({0, playerID, buttonID});
        return true;
    }
    // A seat on a client presses its buttons as its user does.
    bool buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text) override
    {
        if (mStatesTakeButtons)
            return VXGame::buttonPressedWithText(playerID, buttonID, text);
        return buttonPressed(playerID, buttonID, false);
    }
    // The buttons go to the states of the match, which answer for them.
    void letStatesTakeButtons() { mStatesTakeButtons = true; }
    bool listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput) override
    {
        mInputs.push_back({1, playerID, listID, item});
        return true;
    }
    bool voterDrag(int32_t playerID, int32_t category, int32_t entityID) override
    {
        mInputs.push_back({2, playerID, category, entityID});
        return true;
    }
    std::vector<std::vector<int32_t>> takeInputs() { return std::exchange(mInputs, {}); }
    // Every order given goes on to the match, which may refuse it; the
    // element each one names is kept.
    bool receiveQueuedCommand(int32_t playerID, QueuedCommand* order) override
    {
        const ValueData& value = order->getValue();
        if (value.isIntIntMapValue() && value.getValueAsIntIntMap().contains(kOrderElementKey))
            mOrderedElements.push_back(value.getValueAsIntIntMap().at(kOrderElementKey));
        return VXGame::receiveQueuedCommand(playerID, order);
    }
    const std::vector<int32_t>& orderedElements() const { return mOrderedElements; }
    static constexpr int32_t kOrderElementKey = QueuedCommand_MoveEntityToFleet::kElementIDKey;

private:
    std::vector<std::vector<int32_t>> mInputs;
    std::vector<int32_t> mOrderedElements;
    bool mStatesTakeButtons = false;
};

// A turn whose cards are those of the board, listed once or more often.
class SeatBoardTurn : public VXGameTurn
{
public:
    explicit SeatBoardTurn(PlayArea* board) : mBoard(board) {}
    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        for (int32_t listing = 0; listing < mListings; ++listing)
            playAreas.push_back(mBoard);
        return true;
    }
    void setBoardListings(int32_t listings) { mListings = listings; }
    void setBoard(PlayArea* board) { mBoard = board; }

private:
    PlayArea* mBoard;
    int32_t mListings = 1;
};

// The computer's seat (player 2) in a match of Ana (1), the computer and
// the neutral seat (3), with a board of nodes joined by lanes and ships of
// jump factor 1 and the given strength. The seat is the test's own.
class AISeatTest : public ::testing::Test
{
protected:
    static constexpr int32_t kAna = 1;
    static constexpr int32_t kComputer = 2;

    void SetUp() override
    {
        registerGameTestFactories();
        registerPropertyFactories();
        setTestNetworkDefaults();
        define(100, 16, {});
        define(100, 542, {});
        mNodeType = define(1, 40, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mLaneType = define(1, 41, {{Card::kCardTypeKey, integerValue(20033)}});
        mShipType = define(1, 42, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
        mUnitType = define(1, 43, {{Card::kCardTypeKey, integerValue(20)}});
        mPersonaType = define(1, 48, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
        mBoard = new PlayArea;
        mBoard->addToGame(&mGame);
        mSeatTurn = new SeatBoardTurn(mBoard);
        mSeatTurn->setGame(&mGame);
        mGame.setCurrentTurn(mSeatTurn);
        for (int32_t seat = 0; seat < 3; ++seat) {
            auto* player = new VXPlayer;
            player->setNeutralPlayer(seat == 2);
            mGame.addPlayer(player);
        }
        mGame.seedRandomSource(5);
        mSeat.setGame(&mGame);
        mSeat.setPlayerID(kComputer);
    }

    static int32_t define(int32_t set, int32_t cardNumber, MatchRecords::Properties properties)
    {
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(set, cardNumber, properties);
        const int32_t archetypeID = archetype->getArchetypeID();
        if (!ArchetypeDB::instance().getArchetype(archetypeID))
            ArchetypeDB::instance().addToCache(archetype.release());
        return archetypeID;
    }

    VXCard* addCard(int32_t playerID, int32_t archetypeID, VXCard* holder)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&mGame, playerID);
        card->setArchetypeID(archetypeID);
        if (holder)
            card->moveTo(holder, kBorneContainmentType);
        else
            card->moveTo(mBoard, kPlayAreaContainmentType);
        card->setInPlay(true);
        return card;
    }
    // A node of the player (0: nobody) and system type.
    VXCard* addNode(int32_t playerID, int32_t systemType)
    {
        VXCard* node = addCard(playerID, mNodeType, nullptr);
        node->setProperty(VXCard::kSystemTypeKey, integerValue(systemType));
        return node;
    }
    void lane(VXCard* from, VXCard* to, int32_t distance)
    {
        VXCard* card = addCard(0, mLaneType, nullptr);
        card->setProperty(VXCard::kDistanceKey, integerValue(distance));
        mGame.addEdge(card->getElementID(), from->getElementID(), to->getElementID(), false);
    }
    VXCard* addShip(int32_t playerID, VXCard* at, int32_t strength)
    {
        VXCard* ship = addCard(playerID, mShipType, at);
        ship->setProperty(VXCard::kJumpFactorKey, integerValue(1));
        ship->setProperty(VXCard::kCombatStrengthKey, integerValue(strength));
        return ship;
    }
    VXCard* addPersona(int32_t playerID, VXCard* at, int32_t influence, int32_t political = 0)
    {
        VXCard* persona = addCard(playerID, mPersonaType, at);
        persona->setProperty(VXCard::kInfluenceKey, integerValue(influence));
        persona->setProperty(VXAIController::kPersonaPoliticalValueKey, integerValue(political));
        return persona;
    }
    // The planet's entry in one of the seat's per-planet maps.
    void setEntry(int32_t key, int32_t planetID, int32_t value)
    {
        IntIntMap values = mSeat.getMapValue(key);
        values[planetID] = value;
        mSeat.setMapValue(key, values);
    }
    void setHolder(int32_t playerID, int32_t key, int32_t value)
    {
        mGame.getPlayer(playerID)->getHolderCard()->setProperty(key, integerValue(value));
    }
    // A galaxy card at war or at peace, the match's galaxy from now on.
    void setAtWar(bool atWar)
    {
        VXCard* galaxy = addCard(0, define(1, 44, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}), nullptr);
        galaxy->setProperty(VXCard::kAtWarKey, integerValue(atWar ? 1 : 0));
        mGame.setGalaxyID(galaxy->getElementID());
    }
    // A fresh empty board in place of the old one, whose cards leave play.
    void clearBoard()
    {
        mBoard = new PlayArea;
        mBoard->addToGame(&mGame);
        mSeatTurn->setBoard(mBoard);
    }
    void setPhase(int32_t phaseID) { mGame.getCurrentTurn()->setPhase(phaseID); }
    // A standalone match that keeps the orders it takes as their authority.
    void playStandalone()
    {
        registerQueuedCommandFactories();
        mGame.setServerMode(true);
        mGame.setStandaloneGame(true);
    }
    // The planning phase takes the orders from here on.
    void startPlanning()
    {
        mMachine = mSeatTurn->createStateMachine();
        mMachine->pushState(new VXPlanningPhaseState(mMachine));
        mOrders = dynamic_cast<VXSimultaneousQueuedPlayState*>(mMachine->getCurrentState());
        ASSERT_NE(mOrders, nullptr);
        mGame.deleteDisplayActions();
    }
    // The parameters of the orders the planning phase took from the seat.
    std::vector<IntIntMap> seatOrderValues() const
    {
        std::vector<IntIntMap> list;
        const auto found = mOrders->getQueuedCommands().find(kComputer);
        if (found != mOrders->getQueuedCommands().end()) {
            for (const QueuedCommand* order : found->second)
                list.push_back(order->getValue().getValueAsIntIntMap());
        }
        return list;
    }

    TemporaryDataDirectory mData;
    TemporaryLogDirectory mLogs;
    SeatInputGame mGame;
    VXAIController mSeat;
    PlayArea* mBoard = nullptr;
    SeatBoardTurn* mSeatTurn = nullptr;
    int32_t mNodeType = 0;
    int32_t mLaneType = 0;
    int32_t mShipType = 0;
    int32_t mUnitType = 0;
    int32_t mPersonaType = 0;
    StateMachine* mMachine = nullptr;
    VXSimultaneousQueuedPlayState* mOrders = nullptr;
};
