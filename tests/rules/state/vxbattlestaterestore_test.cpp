#include "battlecards.h"
#include "common/all/componentfactory.h"
#include "common/all/binarystream.h"
#include "common/all/mtrandomsource.h"
#include "common/game/containmenttype.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxbattlestate.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/streambytes.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"
#include "testsupport/waitingstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int32_t kStandaloneGameID = 71;
constexpr int32_t kStandaloneSeed = 1700000000;

// Hull, shields, destruction mark and in-play flag of each ship and leader.
using BattleMarks = std::map<int32_t, std::vector<int32_t>>;

// A standalone match (the authority, deciding the initiative and every
// target itself) in the combat phase of turn 2, with two fleets and their
// leaders at one star system. Every emission of the battle waits for the
// controller's synch, so the battle can be stopped between any two of them.
class BattleRestoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        ComponentFactory::registerPersistentClass<WaitingState>();
        setTestNetworkDefaults();
        defineDamageCard();
        mSystem = storeBattleCard(4, 1, {{Card::kCardTypeKey, integerValueOf(VXCard::kNodeType)}});
        mGalaxy = storeBattleCard(4, 2, {{Card::kCardTypeKey, integerValueOf(VXCard::kGalaxyType)}});
        mShip = storeArmedShip(
            4, 3, {.torpedo = 1, .missile = 2, .beam = 1, .cannon = 1, .cannonRate = 2, .shieldsMax = 1, .hullMax = 9});
        mPersona = storeBattleCard(4, 4, {{Card::kCardTypeKey, integerValueOf(VXCard::kPersonaType)}});
    }

    // The match with its board, the battle pushed over a waiting phase.
    std::unique_ptr<VXMainController> startMatch()
    {
        auto game = std::make_unique<VXMainController>();
        game->setGameID(kStandaloneGameID);
        for (int32_t seat = 0; seat < 2; ++seat)
            game->addPlayer(new VXPlayer);
        game->setOrderedAccountIDs({501, 502});
        game->setMyPlayerID(1);
        game->seedRandomSource(kStandaloneSeed);
        game->setGameIsSetup(true);
        game->setServerMode(true);
        game->setGameStarted();
        auto* turn = static_cast<VXGameTurn*>(game->createGameTurn());
        turn->setGame(game.get());
        turn->setTurnNumber(2);
        game->setTurnNumber(2);
        game->setCurrentTurn(turn);
        turn->setPhase(20031);
        StateMachine* machine = turn->createStateMachine();
        game->setGalaxyID(addCard(*game, 0, mGalaxy, 0)->getElementID());
        const int32_t node = addCard(*game, 0, mSystem, 0)->getElementID();
        mCards.clear();
        for (int32_t seat = 1; seat <= 2; ++seat) {
            for (int32_t index = 0; index < 3; ++index) {
                VXCard* ship = addCard(*game, seat, mShip, node);
                ship->setProperty(VXCard::kHullCurrentKey, integerValueOf(5 + index + seat));
                ship->setProperty(VXCard::kShieldsCurrentKey, integerValueOf(1));
                mCards.push_back(ship->getElementID());
            }
            VXCard* leader = addCard(*game, seat, mPersona, node);
            leader->setProperty(VXCard::kLeadershipKey, integerValueOf(2 * seat));
            mCards.push_back(leader->getElementID());
        }
        machine->pushState(new WaitingState(machine));
        auto* battle = new VXBattleState(machine);
        battle->setBattleLocation(node);
        machine->pushState(battle);
        return game;
    }

    static VXCard* addCard(VXGame& game, int32_t playerID, int32_t archetypeID, int32_t holderID)
    {
        auto* card = new VXCard;
        card->addCardToGameForPlayer(&game, playerID);
        card->setArchetypeID(archetypeID);
        card->setInPlay(true);
        if (holderID != 0)
            card->moveTo(game.getPlayElement(holderID), kBorneContainmentType);
        return card;
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }

    // After the battle only the phase below it is left with its environment;
    // the runs hand their results down in one map, which that phase has no
    // use for.
    static void expectBattleGone(VXGame& game)
    {
        StateMachine* machine = machineOf(game);
        EXPECT_EQ(machine->getStateCount(), 1u);
        EXPECT_EQ(machine->getEnvironmentCount(), 1u);
        EXPECT_LE(machine->getReturnValueMapCount(), 1u);
        machine->clearStates();
        machine->clearReturnValueMaps();
    }

    static VXBattleState* battleOf(VXGame& game)
    {
        for (StateMachineState* state = machineOf(game)->getCurrentState(); state; state = state->getPreviousState()) {
            if (auto* battle = dynamic_cast<VXBattleState*>(state))
                return battle;
        }
        return nullptr;
    }

    BattleMarks marksOf(VXGame& game) const
    {
        BattleMarks marks;
        for (const int32_t cardID : mCards) {
            const Card* card = dynamic_cast<Card*>(game.getPlayElement(cardID));
            marks[cardID] = {card->getIntegerProperty(VXCard::kHullCurrentKey),
                             card->getIntegerProperty(VXCard::kShieldsCurrentKey),
                             card->hasProperty(VXBattleState::kDestroyedKey) ? 1 : 0, card->isInPlay() ? 1 : 0};
        }
        return marks;
    }

    // The record stores keep their files here.
    TemporaryDataDirectory mData;
    int32_t mSystem = 0;
    int32_t mGalaxy = 0;
    int32_t mShip = 0;
    int32_t mPersona = 0;
    // The ships and leaders, in the order they were made.
    std::vector<int32_t> mCards;
};

TEST_F(BattleRestoreTest, ABattleSavedInTheMiddleOfARoundAndRestoredEndsAsAnUninterruptedOne)
{
    BattleMarks uninterrupted;
    uint32_t draws = 0;
    {
        std::unique_ptr<VXMainController> game = startMatch();
        game->handleSynch();
        uninterrupted = marksOf(*game);
        draws = game->getRandomSource()->getDrawCount();
        expectBattleGone(*game);
    }
    // The battle did something worth restoring: shots were drawn and ships
    // were lost.
    EXPECT_GT(draws, 10u);
    int32_t lost = 0;
    for (const auto& [cardID, marks] : uninterrupted)
        lost += marks[2];
    EXPECT_GT(lost, 0);

    std::vector<uint8_t> saved;
    {
        std::unique_ptr<VXMainController> game = startMatch();
        // Into the second round, amid its shots: a hit's events are under
        // way when the match is saved.
        int32_t secondRoundSynchs = 0;
        for (int synch = 0; synch < 2000 && game->isSynchPending(); ++synch) {
            VXBattleState* battle = battleOf(*game);
            ASSERT_NE(battle, nullptr);
            if (battle->getBattleRound() == 2 && battle->getStep() == VXBattleState::kShipFiringBattleState
                && ++secondRoundSynchs == 30)
                break;
            game->setSynchPending(false);
            ASSERT_TRUE(game->synchPointReached(0));
        }
        ASSERT_TRUE(game->isSynchPending());
        ASSERT_EQ(battleOf(*game)->getBattleRound(), 2);
        ASSERT_GT(machineOf(*game)->getStateCount(), 3u);
        const std::unique_ptr<BinaryStream> stream = game->convertComponentToData();
        ASSERT_NE(stream, nullptr);
        saved = bytesOf(*stream);
        machineOf(*game)->clearStates();
    }

    VXMainController restored;
    BinaryStream stream;
    load(stream, saved);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    VXBattleState* battle = battleOf(restored);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getBattleRound(), 2);
    EXPECT_EQ(battle->getStep(), VXBattleState::kShipFiringBattleState);
    // The restored match decides as the authority again, as its controller
    // makes it; the synch it waited for is delivered, and the battle fights
    // on to its end.
    restored.setServerMode(true);
    restored.setSynchPending(true);
    restored.handleSynch();
    EXPECT_EQ(marksOf(restored), uninterrupted);
    EXPECT_EQ(restored.getRandomSource()->getDrawCount(), draws);
    expectBattleGone(restored);
}

} // namespace
