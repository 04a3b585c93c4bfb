#include "battlecards.h"
#include "common/all/mtrandomsource.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/state/stackbalance.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/game/vxplayer.h"
#include "rules/state/vxbattlestate.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/temporarydatadirectory.h"
#include "testsupport/values.h"
#include "testsupport/waitingstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// What a seat's game shows of one card after a battle: its hull and
// shields, whether it is marked for destruction and whether it is in play.
std::vector<int32_t> battleMarks(VXGame& game, int32_t elementID)
{
    Card* card = dynamic_cast<Card*>(game.getPlayElement(elementID));
    if (!card)
        return {};
    return {card->getIntegerProperty(VXCard::kHullCurrentKey), card->getIntegerProperty(VXCard::kShieldsCurrentKey),
            card->hasProperty(VXBattleState::kDestroyedKey) ? 1 : 0, card->isInPlay() ? 1 : 0};
}

// Two fleets with their leaders at one star system on both seats of an
// online match. The ships carry every weapon with its fire rate, shields and
// hull, each seat's of its own race; the first seat has the better leader,
// the second the larger fleet.
class BattleLoopbackTest : public ::testing::Test
{
protected:
    static constexpr int32_t kFirstRace = 20021;
    static constexpr int32_t kSecondRace = 20026;

    void SetUp() override
    {
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
        setTestNetworkDefaults();
        defineDamageCard();
        mMatch.startTurn(2);
        const int32_t system = storeBattleCard(3, 1, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        // Each seat flies the ships of its own race.
        const std::map<int32_t, int32_t> ships = {
            {LoopbackMatch::kAuthoritySeat,
             storeArmedShip(3, 2,
                            {.torpedo = 1,
                             .missile = 1,
                             .beam = 1,
                             .cannon = 1,
                             .torpedoRate = 2,
                             .cannonRate = 1,
                             .shieldsMax = 2,
                             .hullMax = 6,
                             .race = kFirstRace})},
            {LoopbackMatch::kClientSeat,
             storeArmedShip(3, 4,
                            {.torpedo = 1,
                             .missile = 2,
                             .beam = 1,
                             .cannon = 1,
                             .cannonRate = 2,
                             .shieldsMax = 1,
                             .hullMax = 7,
                             .race = kSecondRace})}};
        const int32_t persona = storeBattleCard(3, 3, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
        mNode = mMatch.addCard(0, system, 0)->getElementID();
        for (int32_t playerID : {LoopbackMatch::kAuthoritySeat, LoopbackMatch::kClientSeat}) {
            const int32_t race = playerID == LoopbackMatch::kAuthoritySeat ? kFirstRace : kSecondRace;
            for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
                game->getPlayer(playerID)->getHolderCard()->setProperty(VXPlayer::kRaceKey, integerValue(race));
            for (int32_t index = 0; index < 2 + playerID; ++index) {
                const int32_t shipID = mMatch.addCard(playerID, ships.at(playerID), mNode)->getElementID();
                mMatch.setProperty(shipID, VXCard::kHullCurrentKey, integerValue(4 + index));
                mMatch.setProperty(shipID, VXCard::kShieldsCurrentKey, integerValue(2));
                mShips.push_back(shipID);
            }
            const int32_t leaderID = mMatch.addCard(playerID, persona, mNode)->getElementID();
            mMatch.setProperty(leaderID, VXCard::kLeadershipKey, integerValue(6 - 2 * playerID));
            mLeaders.push_back(leaderID);
        }
    }

    static StateMachine* machineOf(VXGame& game) { return game.getCurrentTurn()->getCurrentStateMachine(); }

    // The client's battle, entered over a waiting phase and taken through
    // the synch points of its start and of its first round's start, up to
    // the first message it waits for: the round's initiative.
    VXBattleState* clientBattle()
    {
        VXGame& client = mMatch.client();
        client.setSendFatalErrors(false);
        StateMachine* machine = machineOf(client);
        machine->pushState(new WaitingState(machine));
        auto* battle = new VXBattleState(machine);
        battle->setBattleLocation(mNode);
        machine->pushState(battle);
        for (int synch = 0; synch < 10 && machine->getCurrentState() != battle; ++synch)
            EXPECT_TRUE(client.synchPointReached(1));
        EXPECT_EQ(battle->getStep(), VXBattleState::kDoBattleRoundBattleState);
        return battle;
    }

    // The authority's message with the two values, handled by the client.
    void sendToClient(const ValueData& first, const ValueData& second)
    {
        GameCommand_StateSpecificMessage message(&mMatch.authority());
        message.setValue1(&first);
        message.setValue2(&second);
        message.attachToGame(&mMatch.client());
        message.execute();
    }

    // A refused message is the client's error: its game is over and the
    // battle waits as it did.
    void expectRefused(VXBattleState* battle, int32_t step)
    {
        EXPECT_TRUE(mMatch.client().isGameOver());
        EXPECT_EQ(battle->getStep(), step);
        EXPECT_EQ(machineOf(mMatch.client())->getCurrentState(), battle);
        machineOf(mMatch.client())->clearStates();
        machineOf(mMatch.client())->clearReturnValueMaps();
    }

    // The record stores keep their files here.
    TemporaryDataDirectory mData;
    LoopbackMatch mMatch;
    int32_t mNode = 0;
    std::vector<int32_t> mShips;
    std::vector<int32_t> mLeaders;
};

TEST_F(BattleLoopbackTest, ABattleRunsOnBothSeatsTheClientTakingTheAuthoritysDecisions)
{
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        StateMachine* machine = machineOf(*game);
        machine->pushState(new WaitingState(machine));
    }
    StackBalance authorityBalance(*machineOf(mMatch.authority()));
    StackBalance clientBalance(*machineOf(mMatch.client()));
    std::vector<VXBattleState*> battles;
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        StateMachine* machine = machineOf(*game);
        auto* battle = new VXBattleState(machine);
        battle->setBattleLocation(mNode);
        machine->pushState(battle);
        battles.push_back(battle);
    }
    // The authority fights on to the end; the client waits for its first
    // synch point.
    EXPECT_EQ(machineOf(mMatch.authority())->getStateCount(), 1u);
    ASSERT_GT(machineOf(mMatch.client())->getStateCount(), 1u);
    EXPECT_EQ(battles[1]->getBattleLeaders(), (VXBattleState::BattleLeaders{{1, mLeaders[0]}, {2, mLeaders[1]}}));
    ASSERT_TRUE(mMatch.deliverAll());
    EXPECT_EQ(machineOf(mMatch.client())->getStateCount(), 1u);
    EXPECT_EQ(mMatch.firstDifference(), "");
    EXPECT_FALSE(mMatch.client().isOutOfSync());
    // Ten rounds' initiative at least crossed over.
    EXPECT_GE(mMatch.getDeliveries(), 10);
    MTRandomSource* clientRandom = mMatch.client().getRandomSource();
    EXPECT_TRUE(!clientRandom || clientRandom->getDrawCount() == 0);
    // Both seats end with the same hulls, losses and leaders.
    // The better led first seat fires first and wipes out the second
    // seat's fleet, which costs that seat its leader; its own ships lose
    // their shields.
    std::map<int32_t, int32_t> lost;
    int32_t damagedSurvivors = 0;
    for (const int32_t cardID : mShips) {
        SCOPED_TRACE(cardID);
        const std::vector<int32_t> marks = battleMarks(mMatch.authority(), cardID);
        EXPECT_EQ(battleMarks(mMatch.client(), cardID), marks);
        ASSERT_EQ(marks.size(), 4u);
        const int32_t seat = mMatch.authority().getPlayElement(cardID)->getPlayerID();
        lost[seat] += marks[2];
        damagedSurvivors += marks[2] == 0 && marks[1] < 2 ? 1 : 0;
    }
    EXPECT_EQ(lost, (std::map<int32_t, int32_t>{{1, 0}, {2, 4}}));
    EXPECT_EQ(damagedSurvivors, 3);
    for (const int32_t cardID : mLeaders)
        EXPECT_EQ(battleMarks(mMatch.client(), cardID), battleMarks(mMatch.authority(), cardID));
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()}) {
        EXPECT_FALSE(game->getPlayElement(mLeaders[0])->hasProperty(VXBattleState::kDestroyedKey));
        EXPECT_TRUE(game->getPlayElement(mLeaders[1])->hasProperty(VXBattleState::kDestroyedKey));
    }
    for (VXGame* game : {&mMatch.authority(), &mMatch.client()})
        machineOf(*game)->clearReturnValueMaps();
}

TEST_F(BattleLoopbackTest, AnInitiativeForAnotherRoundIsTheClientsErrorAndIsNotTaken)
{
    StackBalance balance(*machineOf(mMatch.client()));
    VXBattleState* battle = clientBattle();
    ASSERT_EQ(battle->getBattleRound(), 1);
    sendToClient(integerListValue({1, 2}), integerValue(2));
    EXPECT_TRUE(battle->getInitiativeList().empty());
    expectRefused(battle, VXBattleState::kDoBattleRoundBattleState);
}

TEST_F(BattleLoopbackTest, ATargetForAnotherShipIsTheClientsErrorAndIsNotTaken)
{
    StackBalance balance(*machineOf(mMatch.client()));
    VXBattleState* battle = clientBattle();
    sendToClient(integerListValue({1, 2}), integerValue(1));
    ASSERT_FALSE(mMatch.client().isGameOver());
    ASSERT_EQ(battle->getStep(), VXBattleState::kShipStruckBattleState);
    const int32_t firing = battle->getCurrentShip();
    ASSERT_NE(firing, 0);
    sendToClient(integerValue(firing + 1), integerValue(mShips.back()));
    EXPECT_EQ(battle->getCurrentShip(), firing);
    EXPECT_EQ(battle->getTargetShip(), 0);
    expectRefused(battle, VXBattleState::kShipStruckBattleState);
}

} // namespace
