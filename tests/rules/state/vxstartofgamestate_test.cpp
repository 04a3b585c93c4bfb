/*
 * Exercises the start-of-game state from outside: first the cards it creates for a player, then
 * the assertions it raises on bad input. The unit test builds definitions, a home planet and a
 * holder card, calls the state directly and compares the commands it gets back as pairs of
 * archetype and target. The remaining tests send wrong messages, play for a player without a deck,
 * or push the state where there is nobody to shuffle, and match the text of the failed expression.
 */
#include "common/property/archetypedb.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/vxplayer.h"
#include "rules/state/vxstartofgamestate.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "rules/game/vxcardfixture.h"
#include "testsupport/assertions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The seats are made once the definitions are saved.
using StartingUnitsTest = VXCardTest;

// Every player starts with a platform, a scout and a hero at his home
// planet, a citizen at the Vexhall system when the map has one, and the
// neutral companion of his hero.
TEST_F(StartingUnitsTest, StartingUnitsStandAtTheHomePlanetAndTheCitizenAtVexhall)
{
    constexpr int32_t kRace = 20017;
    // The four definitions differ only in number and unit class, so the class alone must decide
    // where a unit goes and in which order.
    const auto standard = [&](int32_t number, int32_t unitClass) {
        return define(number, {{Card::kKeywordsKey, integerListValue({20080})},
                               {105, integerValue(unitClass)},
                               {VXPlayer::kRaceKey, integerValue(kRace)},
                               {Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    };
    const int32_t citizen = standard(820, 20027);
    const int32_t hero = standard(821, 20028);
    const int32_t scout = standard(822, 20031);
    const int32_t platform = standard(823, 20035);
    define(100, 195, {});
    // The store finds definitions by property only among those it has saved.
    ASSERT_TRUE(ArchetypeDB::instance().save());
    ArchetypeDB::destroyInstance();
    VXPlayer* player = addPlayer();
    addPlayer();
    addPlayer(true);
    const int32_t nodeKind = define(824, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
    VXCard* homePlanet = addNode(1, nodeKind);
    Card* holder = player->getHolderCard();
    holder->setProperty(VXPlayer::kRaceKey, integerValue(kRace));
    // The state is handed just the player, so his race and home planet must stand on his holder
    // card before the call.
    holder->setProperty(VXCard::kHomePlanetKey, integerValue(homePlanet->getElementID()));

    // The pass without Vexhall has to come first: the node added in the second pass stays on the
    // map.
    for (const bool withVexhall : {false, true}) {
        SCOPED_TRACE(withVexhall);
        VXCard* vexhall = nullptr;
        if (withVexhall) {
            vexhall = addNode(3, nodeKind);
            vexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
        }
        // The state is never pushed, so no step of the start runs besides the call below.
        VXStartOfGameState start(mGame.getCurrentTurn()->createStateMachine());
        CommandObjectList commands;
        start.createStartingUnits(player, commands);
        std::vector<std::pair<int32_t, int32_t>> created;
        int32_t heroID = 0;
        for (CommandObject* command : commands) {
            auto* creation = dynamic_cast<VXCommandObject_CreateCard*>(command);
            ASSERT_NE(creation, nullptr);
            EvaluationEnvironment environment;
            creation->copyEnvironmentTo(&environment);
            // The commands are not executed here, yet the new card can already be looked up by its
            // ID.
            const auto* card = dynamic_cast<Card*>(mGame.getPlayElement(creation->getNewCardID()));
            ASSERT_NE(card, nullptr);
            // A missing target is recorded as 0, which shows up as a mismatch in the comparison.
            created.emplace_back(card->getArchetypeID(), environment.getTarget() ? environment.getTarget()->getElementID() : 0);
            if (card->getArchetypeID() == hero)
                heroID = card->getElementID();
        }
        const int32_t home = homePlanet->getElementID();
        std::vector<std::pair<int32_t, int32_t>> expected = {{platform, home}, {scout, home}, {hero, home}};
        if (vexhall)
            expected.emplace_back(citizen, vexhall->getElementID());
        // The companion targets the hero's card, not the planet, and comes last: fourth without
        // Vexhall, fifth with it.
        expected.emplace_back(VXStartOfGameState::kHeroCompanionArchetypeID, heroID);
        EXPECT_EQ(created, expected);
        // Nothing runs these commands, so the test has to delete them.
        for (CommandObject* command : commands)
            delete command;
    }
}

using StartOfGameTest = VXCardTest;

// The edge player's message, the shuffle of no players and a player without
// a deck fail with the expressions the match's error reports name.
TEST_F(StartOfGameTest, TheEdgeMessageTheShuffleAndTheRacialCardAssertTheirInput)
{
    VXPlayer* player = addPlayer();
    addPlayer(true);
    const ValueData step = integerValue(3);
    const ValueData seat = integerValue(1);
    // Text with the right digit must fail the type check, while the integer 4 passes it and fails
    // on the value.
    const ValueData text = stringValue("3");
    const ValueData otherStep = integerValue(4);
    // Each row spoils one input, so the expression shows which check fired.
    const struct {
        const ValueData* first;
        const ValueData* second;
        const char* expression;
    } messages[] = {
        {nullptr, &seat, "value1"},
        {&step, nullptr, "value2"},
        {&text, &seat, "value1->isIntegerValue()"},
        {&step, &text, "value2->isIntegerValue()"},
        {&otherStep, &seat, "value1->equivalentTo(kGetEdgePlayerStartOfGameState)"},
    };
    for (const auto& message : messages) {
        SCOPED_TRACE(message.expression);
        VXStartOfGameState start(mGame.getCurrentTurn()->createStateMachine());
        EXPECT_HV_ASSERT(start.stateSpecificMessage(1, message.first, message.second), message.expression);
    }

    VXStartOfGameState start(mGame.getCurrentTurn()->createStateMachine());
    CommandObjectList commands;
    EXPECT_HV_ASSERT(start.playRacialCard(player, commands), "vxDeck");
    // The missing deck is noticed before a command is added.
    EXPECT_TRUE(commands.empty());
}

TEST_F(StartOfGameTest, TheAuthorityFindsNoPlayerToShuffleForTheEdge)
{
    // The sole seat is the neutral one, which leaves the shuffle list empty.
    addPlayer(true);
    mGame.setServerMode(true);
    StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
    // Pushing runs the steps at once, so the assertion surfaces from the push itself.
    EXPECT_HV_ASSERT(machine->pushState(new VXStartOfGameState(machine)), "shuffleList.size() > 0");
    machine->clearStates();
}

} // namespace
