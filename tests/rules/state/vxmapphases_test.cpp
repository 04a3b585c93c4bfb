/*
 * Runs the production, destiny and conquest phases of a turn on a state machine and checks what
 * they leave in the systems' properties, in the display actions and in the turn's phase number. A
 * phase state pushes an event emission state and waits beneath it; the test pops that state by
 * hand to let the phase take its next step, so the number of pops decides how far the phase has
 * come when a value is checked. NotingMachine supplies the response states, which note destiny
 * commands in a list on the machine instead of running them. MapPhaseTest builds the seats,
 * systems and mapped modifiers, and ConquestTest adds planets, units and a loop that takes the
 * conquest phase to its end.
 */
#include "common/all/binarystream.h"
#include "common/state/handleresponsestate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/game/vxcardfixture.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxconquerphasestate.h"
#include "rules/state/vxdestinyphasestate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxstatemachine.h"
#include "testsupport/loglines.h"
#include "testsupport/streambytes.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "rules/state/vxproductionphasestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A shown row of this action holds the action type, the system's element id, its new build points
// and 1 or 0 for whether a unit can be afforded there.
constexpr int32_t kBuildPointsShownAction = 20020;
// Every unit costs 4.
constexpr int32_t kUnitCosts[] = {20720, 20721, 20722, 20723};

// A destiny command as the test notes it: its system, its player and its
// amount.
using NotedDestiny = std::tuple<int32_t, int32_t, int32_t>;

// Notes the destiny commands it is handed, in order, and runs only the
// others: the destiny grant has tests of its own.
class NotedResponses : public VXHandleResponseState
{
public:
    // The list is held by reference and belongs to the machine that creates this state, so the
    // notes remain readable after the state has been popped.
    NotedResponses(StateMachine* machine, std::vector<NotedDestiny>& noted) :
        VXHandleResponseState(machine), mNoted(noted)
    {
    }
    // The filtering has to come before the base class enters the state, because that is where the
    // remaining commands are taken up.
    bool enterState() override
    {
        CommandObjectList others;
        for (CommandObject* command : getCommands()) {
            auto* destiny = dynamic_cast<VXCommandObject_GenerateDestiny*>(command);
            if (!destiny) {
                others.push_back(command);
                continue;
            }
            // The player is read from the command's own environment, not from the local seat, so a
            // grant addressed to the wrong seat shows up in the notes. A command without a player
            // is noted with 0.
            EvaluationEnvironment environment;
            destiny->copyEnvironmentTo(&environment);
            const Player* player = environment.getPlayer();
            mNoted.emplace_back(destiny->getOriginatingCard()->getElementID(), player ? player->getPlayerID() : 0,
                                destiny->getAmount());
            // A noted command is left out of the new list, so nothing else would free it. The list
            // must then be replaced before the base class runs, or it would still hold the deleted
            // pointer.
            delete destiny;
        }
        setCommands(others);
        // The base class is entered even when no command is left, so the state ends in its usual
        // way and the phase waiting for it goes on.
        return VXHandleResponseState::enterState();
    }

private:
    std::vector<NotedDestiny>& mNoted;
};

// Overrides the factory method through which a phase gets its response state. The noted list and
// the counter live here because the response states come and go during a phase.
class NotingMachine : public VXStateMachine
{
public:
    HandleResponseState* createHandleResponseState() override
    {
        // Counts each response state created, including one whose command list is empty; that is
        // how a test can tell an empty run from no run.
        ++responsesRun;
        return new NotedResponses(this, noted);
    }

    int32_t responsesRun = 0;
    std::vector<NotedDestiny> noted;
};

} // namespace

// Seats 1 and 2 and the neutral seat 3 in turn 2; seat 1 is this seat. The
// systems are nodes of the test's properties on the board.
class MapPhaseTest : public VXCardTest
{
protected:
    // The machine is made the turn's current one and given the game before any test pushes a
    // state, since the phases reach the game and the turn through it. The galaxy's number 900
    // stays clear of the numbers counted up from 10 for systems and units.
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerStateFactories();
        mGame.setGameID(kMatchID);
        addPlayer();
        addPlayer();
        addPlayer(true);
        mGame.setMyPlayerID(1);
        mGame.getCurrentTurn()->setTurnNumber(2);
        mMachine = new NotingMachine;
        mGame.getCurrentTurn()->setCurrentStateMachine(mMachine);
        mMachine->setGame(&mGame);
        VXCard* galaxy = addNode(0, define(900, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(galaxy->getElementID());
    }

    // A system held by the seat (0: nobody) with the properties and keywords.
    VXCard* system(int32_t playerID, Properties properties, IntegerList keywords = {})
    {
        // The card is added for player 0, and a controller is recorded only through the property
        // below. Each system gets a definition number of its own, so no two share a definition.
        VXCard* node = addNode(0, define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                         {Card::kKeywordsKey, integerListValue(keywords)}}));
        for (const auto& [key, value] : properties)
            node->setProperty(key, value);
        // The controller property holds the element id of the seat's holder card, not the player
        // id. For seat 0 it stays unset, which is the case of a system nobody controls.
        if (playerID != 0)
            node->setProperty(VXCard::kControllerKey, integerValue(holderID(playerID)));
        return node;
    }
    // A mapped modifier of the key by the amount for the system on the
    // seat's holder card.
    void mapModifier(VXCard* node, int32_t playerID, int32_t key, int32_t amount)
    {
        // The modifier sits on the seat's holder card under the pair of system id and property
        // key, so it counts for that seat at that one system and leaves the system's own property
        // unchanged.
        Card* holder = mGame.getPlayer(playerID)->getHolderCard();
        auto* modifier = new VXAttributeModifier;
        modifier->setGame(&mGame);
        modifier->setModifierType(kStaticAttributeModifierType);
        EvaluationEnvironment environment;
        environment.setGame(&mGame);
        const ValueData value = integerValue(amount);
        // A failed assertion leaves only this helper, not the calling test; the modifier is then
        // never added and the caller's later expectations fail too.
        ASSERT_TRUE(modifier->setup(holder, nullptr, key, &value, nullptr, &environment));
        holder->addMappedModifier(node->getElementID(), key, modifier, &environment);
    }
    // Ends the state on top, which must be of the class.
    template <class State>
    void finish()
    {
        // The check keeps a test from popping the phase itself by mistake. Popping the emission
        // state is what makes the phase below it take its next step.
        ASSERT_NE(dynamic_cast<State*>(mMachine->getCurrentState()), nullptr);
        mMachine->popState();
    }

    NotingMachine* mMachine = nullptr;
    int32_t mNextNumber = 10;
};

// Build points grow by the production, halved with the fraction dropped when the system is
// blockaded: 5 gives 5 / 2 = 2, and with the 2 points already there 4. A unit counts as affordable
// only at a system of this seat with at least the 4 points it costs, so the same 7 points are
// affordable for seat 1 and not for seat 2.
TEST_F(MapPhaseTest, IndustrialPlanetsOfThePlayersAddTheirProduction)
{
    struct Case {
        const char* name;
        int32_t playerID;
        int32_t systemType;
        int32_t production;
        IntegerList keywords;
        int32_t buildPoints; // -1: unchanged and not shown
        bool affordable;
        int32_t mapped = 0; // the controller's mapped production for the system
    };
    // A controller id that names no element.
    constexpr int32_t kUnknownController = -1;
    const IntegerList blockaded{VXCard::kBlockadedKeyword};
    const Case cases[] = {
        {"production 5 on 2 points", 1, VXCard::kIndustrialSystem, 5, {}, 7, true},
        {"blockaded, halved", 1, VXCard::kIndustrialSystem, 5, blockaded, 4, true},
        {"1 blockaded adds nothing", 1, VXCard::kIndustrialSystem, 1, blockaded, 2, false},
        {"another seat's planet", 2, VXCard::kIndustrialSystem, 5, {}, 7, false},
        {"not industrial", 1, VXCard::kBarrenSystem, 5, {}, -1, false},
        {"no production", 1, VXCard::kIndustrialSystem, 0, {}, -1, false},
        {"production prevented", 1, VXCard::kIndustrialSystem, 5, {20107}, -1, false},
        {"the neutral seat's", 3, VXCard::kIndustrialSystem, 5, {}, -1, false},
        {"nobody's", 0, VXCard::kIndustrialSystem, 5, {}, -1, false},
        // (3 + 2) / 2 + 2 points: mapped before the halving.
        {"blockaded with mapped production", 1, VXCard::kIndustrialSystem, 3, blockaded, 4, true, 2},
        {"a controller that is no card", kUnknownController, VXCard::kIndustrialSystem, 5, {}, 7, false},
    };
    std::vector<VXCard*> systems;
    for (const Case& entry : cases) {
        // The unknown controller is passed as 0 because no holder card can be looked up for it.
        // The property is then set directly to an id that no element has.
        VXCard* node = system(entry.playerID == kUnknownController ? 0 : entry.playerID,
                              {{VXCard::kSystemTypeKey, integerValue(entry.systemType)},
                               {VXCard::kProductionKey, integerValue(entry.production)},
                               {VXCard::kBuildPointsKey, integerValue(2)}},
                              entry.keywords);
        if (entry.playerID == kUnknownController)
            node->setProperty(VXCard::kControllerKey, integerValue(999999));
        if (entry.mapped != 0)
            mapModifier(node, entry.playerID, VXCard::kProductionKey, entry.mapped);
        for (int32_t cost : kUnitCosts)
            node->setProperty(cost, integerValue(4));
        systems.push_back(node);
    }
    // Throws away the display actions the setup caused, so that the rows collected later come from
    // the phase alone.
    takeShown(mGame);
    mGame.getCurrentTurn()->setPhase(20034);
    auto* production = new VXProductionPhaseState(mMachine);
    mMachine->pushState(production);
    finish<VXProcessEventEmissionState>();
    // Ending the first emission lets the phase add the production. It has then moved on to step 4
    // and waits under its second emission, so the build points can be checked here.
    EXPECT_EQ(production->getStep(), 4);
    std::vector<std::vector<int32_t>> shown;
    for (auto& action : takeShown(mGame)) {
        if (action.front() == kBuildPointsShownAction)
            shown.push_back(action);
    }
    std::vector<std::vector<int32_t>> expected;
    // The expected rows are built in the order in which the systems were made, so the comparison
    // also fixes the order in which the phase visits them. The cases with 2 and with -1 both leave
    // 2 points, but only the former must be shown: a blockaded production of 1 adds 1 / 2 = 0 and
    // still reports the system.
    for (size_t index = 0; index < std::size(cases); ++index) {
        SCOPED_TRACE(cases[index].name);
        const int32_t points = cases[index].buildPoints;
        EXPECT_EQ(systems[index]->getIntegerProperty(VXCard::kBuildPointsKey), points < 0 ? 2 : points);
        if (points >= 0)
            expected.push_back({kBuildPointsShownAction, systems[index]->getElementID(), points,
                                cases[index].affordable ? 1 : 0});
    }
    EXPECT_EQ(shown, expected);
    finish<VXProcessEventEmissionState>();
    EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 20035) << "the next phase follows";
    mMachine->clearStates();
}

// The amount is the culture plus the controller's mapped culture, halved downwards under a
// blockade: 5 / 2 = 2, and (5 + 1) / 2 = 3. A culture of 1 under a blockade still yields a
// command, with amount 0, while a system without culture yields none.
TEST_F(MapPhaseTest, SystemsWithCultureGenerateDestinyForTheirControllers)
{
    struct Case {
        const char* name;
        int32_t playerID;
        int32_t culture;
        IntegerList keywords;
        int32_t mapped;
        int32_t amount; // -1: no command
    };
    const IntegerList blockaded{VXCard::kBlockadedKeyword};
    const Case cases[] = {
        {"culture 5", 1, 5, {}, 0, 5},
        {"blockaded", 1, 5, blockaded, 0, 2},
        {"blockaded with mapped 1", 1, 5, blockaded, 1, 3},
        {"culture 1 blockaded", 1, 1, blockaded, 0, 0},
        {"no culture", 1, 0, {}, 0, -1},
        {"destiny prevented", 1, 5, {20106}, 0, -1},
        {"the neutral seat's", 3, 5, {}, 0, -1},
        {"nobody's", 0, 5, {}, 0, -1},
        {"a controller that is no card", -1, 5, {}, 0, -1},
    };
    // The grants go to their systems' controller, not to this seat.
    mGame.setMyPlayerID(2);
    std::vector<NotedDestiny> expected;
    for (const Case& entry : cases) {
        // The id -1 stands for a controller that is no card: it is raised to 0 so that no holder
        // card is looked up, and the property is set to an unused id afterwards.
        VXCard* node = system(std::max(entry.playerID, 0), {{VXCard::kCultureKey, integerValue(entry.culture)}},
                              entry.keywords);
        if (entry.playerID < 0)
            node->setProperty(VXCard::kControllerKey, integerValue(999999));
        if (entry.mapped != 0)
            mapModifier(node, entry.playerID, VXCard::kCultureKey, entry.mapped);
        if (entry.amount >= 0)
            expected.emplace_back(node->getElementID(), entry.playerID, entry.amount);
    }
    // Seat 2's holder card refuses any change of its destiny.
    system(2, {{VXCard::kCultureKey, integerValue(5)}});
    mGame.getPlayer(2)->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue({20102}));
    mGame.getCurrentTurn()->setPhase(20035);
    auto* destiny = new VXDestinyPhaseState(mMachine);
    mMachine->pushState(destiny);
    finish<VXProcessEventEmissionState>();
    // The commands ran between the two emissions, so they are all noted once the first has ended.
    // The system of seat 2 added after the table has no expected entry, so a grant for it would
    // make the lists differ.
    EXPECT_EQ(mMachine->noted, expected);
    finish<VXProcessEventEmissionState>();
    EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 20036);
    mMachine->clearStates();
}

// The only system has culture but no controller, so there is no command to make. The phase must
// still create one response state for the empty list and come to its second emission.
TEST_F(MapPhaseTest, WithoutAGeneratingSystemTheEmptyListStillRuns)
{
    system(0, {{VXCard::kCultureKey, integerValue(5)}});
    mMachine->pushState(new VXDestinyPhaseState(mMachine));
    finish<VXProcessEventEmissionState>();
    EXPECT_TRUE(mMachine->noted.empty());
    EXPECT_EQ(mMachine->responsesRun, 1);
    finish<VXProcessEventEmissionState>();
    mMachine->clearStates();
}

// Adds what a conquest is decided by: owned planets and units with influence. The phase is driven
// through runConquest, which does not depend on how many emissions a given board causes.
class ConquestTest : public MapPhaseTest
{
protected:
    // A unit of the seat on the system with the influence.
    VXCard* unitOn(VXCard* node, int32_t playerID, int32_t influence, int32_t cardType = VXCard::kEntityType)
    {
        // The unit is placed on the card given, which may itself be a unit, so that cards can be
        // nested. Its controller is set to the seat's holder card, as it is for systems.
        VXCard* unit = addOn(node, playerID,
                             define(mNextNumber++, {{Card::kCardTypeKey, integerValue(cardType)},
                                                    {VXCard::kInfluenceKey, integerValue(influence)}}));
        unit->setProperty(VXCard::kControllerKey, integerValue(holderID(playerID)));
        return unit;
    }
    // The culture of 1 makes the planet one that a blockade can matter to. Owner and controller
    // start out as the same seat; with owner 0 neither property is set.
    VXCard* planet(int32_t ownerID, IntegerList keywords = {VXCard::kPlanetKeyword})
    {
        VXCard* node = system(ownerID, {{VXCard::kCultureKey, integerValue(1)}}, keywords);
        if (ownerID != 0)
            node->setProperty(VXCard::kOwnerKey, integerValue(holderID(ownerID)));
        return node;
    }
    // The owner property holds the id of a holder card, so the seat is found by looking that card
    // up. An id that leads to no card gives 0.
    int32_t ownerOf(VXCard* node)
    {
        const auto* holder = dynamic_cast<Card*>(mGame.getPlayElement(node->getIntegerProperty(VXCard::kOwnerKey)));
        return holder ? holder->getPlayerID() : 0;
    }
    // Runs the phase to its end, ending every emission it waits for; a
    // traced phase writes its rule traces to the general log.
    void runConquest(bool traced = false)
    {
        mGame.getCurrentTurn()->setPhase(20033);
        auto* conquest = new VXConquerPhaseState(mMachine);
        mMachine->pushState(conquest);
        // Tracing is switched on in the phase's own environment once the state has been pushed, so
        // what the phase did on entry is not traced.
        if (traced)
            conquest->getEnvironment()->enableDebugging();
        // How many emissions there are depends on the number of conquests, so the loop goes by the
        // phase number. The limit of 40 makes a phase that never ends fail at the check below
        // instead of hanging.
        for (int ended = 0; ended < 40 && mGame.getCurrentTurn()->getCurrentPhase() == 20033; ++ended) {
            ASSERT_NE(mMachine->getCurrentState(), nullptr);
            // While phase 20033 lasts, some other state must lie on top of the conquest state.
            // Popping the conquest state itself would cut the phase short.
            ASSERT_NE(mMachine->getCurrentState(), conquest) << "the phase waits for nothing of its own";
            mMachine->popState();
        }
        EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 20034);
        mMachine->clearStates();
    }
};

// A planet changes hands only when one seat has strictly the most influence: 3 against 2 takes it,
// while 2 against 2 leaves the present owner, whether or not he is one of the tied. Mapped
// influence counts without any unit there, but a negative amount as the only influence wins
// nothing.
TEST_F(ConquestTest, TheInfluenceLeaderTakesAPlanetUnlessTiedOrProtected)
{
    struct Case {
        const char* name;
        int32_t owner;
        std::vector<std::pair<int32_t, int32_t>> influence; // (seat, influence) of units there
        IntegerList keywords;
        int32_t ownerAfter;
        std::vector<std::pair<int32_t, int32_t>> mapped = {}; // (seat, mapped influence)
    };
    const IntegerList planetKeywords{VXCard::kPlanetKeyword};
    const Case cases[] = {
        {"neutral, nobody's influence", 3, {}, planetKeywords, 3},
        {"neutral seat's, tied", 3, {{1, 2}, {2, 2}}, planetKeywords, 3},
        {"neutral, one leader", 3, {{1, 3}}, planetKeywords, 1},
        {"owned, a stronger player", 2, {{1, 3}, {2, 2}}, planetKeywords, 1},
        {"owned, the owner tied", 1, {{1, 2}, {2, 2}}, planetKeywords, 1},
        {"owned, two others tied", 3, {{1, 2}, {2, 2}}, planetKeywords, 3},
        {"owned, no influence", 2, {}, planetKeywords, 2},
        {"protected", 2, {{1, 3}}, {VXCard::kPlanetKeyword, 20105}, 2},
        {"no planet", 2, {{1, 3}}, {}, 2},
        {"neutral, mapped influence alone", 3, {}, planetKeywords, 1, {{1, 2}}},
        {"neutral, only negative mapped influence", 3, {}, planetKeywords, 3, {{1, -2}}},
    };
    std::vector<VXCard*> planets;
    for (const Case& entry : cases) {
        VXCard* node = planet(entry.owner, entry.keywords);
        for (const auto& [seat, influence] : entry.influence)
            unitOn(node, seat, influence);
        for (const auto& [seat, influence] : entry.mapped)
            mapModifier(node, seat, VXCard::kInfluenceKey, influence);
        planets.push_back(node);
    }
    // This planet has a clear leader with influence 5 and would change hands by the rule above;
    // its system type alone must keep it with the neutral seat.
    VXCard* vexhall = planet(3);
    vexhall->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kVexhallSystem));
    unitOn(vexhall, 1, 5);
    runConquest();
    for (size_t index = 0; index < planets.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(ownerOf(planets[index]), cases[index].ownerAfter);
        // A conquest must hand over control together with ownership. The controller is compared
        // only where the owner was expected to change.
        if (cases[index].ownerAfter != cases[index].owner) {
            EXPECT_EQ(planets[index]->getControllerPlayerID(), cases[index].ownerAfter);
        }
    }
    EXPECT_EQ(ownerOf(vexhall), 3);
}

// Each tally traces the cards it counts: the system, then what it holds.
TEST_F(ConquestTest, TheTallyTracesTheCardsOnTheNode)
{
    // The second unit lies on the first and not on the planet, so the count of three (planet,
    // unit, borne unit) is reached only if the tally also goes into what a unit holds.
    VXCard* node = planet(3);
    VXCard* unit = unitOn(node, 1, 3);
    VXCard* borne = unitOn(unit, 1, 1);
    startGeneralLog();
    runConquest(true);
    const std::string log = takeGeneralLog();
    const std::string expected = "cards on node:  3 cards: " + std::to_string(node->getElementID()) + " ";
    const size_t line = log.find(expected);
    // Must stop the test here, because taking the substring from npos would throw. The substring
    // then ends at the line break, so ids in later log lines cannot satisfy the checks.
    ASSERT_NE(line, std::string::npos) << log;
    const std::string traced = log.substr(line, log.find('\n', line) - line);
    // The spaces around an id keep it from matching inside a longer number. If the unit is
    // missing, its position is npos, which is less than nothing, and the check fails.
    EXPECT_LT(traced.find(" " + std::to_string(unit->getElementID()) + " "),
              traced.find(" " + std::to_string(borne->getElementID()) + " "))
        << traced;
    // Needed beside the order check: a missing borne unit would also give npos, the largest
    // position, and the order check would pass.
    EXPECT_NE(traced.find(" " + std::to_string(borne->getElementID()) + " "), std::string::npos) << traced;
    EXPECT_EQ(ownerOf(node), 1);
}

// A planet with culture is blockaded unless its controller leads in influence among the ships
// there, so a planet without ships is blockaded too. Seat 1's entity with influence 5 does not
// help because it is no ship. Setting a blockade that already stands shows nothing, whereas the
// prevented case expects the action with 0 although the system was not blockaded before.
TEST_F(ConquestTest, TheBlockadeFollowsShipsInfluenceAndKeywords)
{
    struct Case {
        const char* name;
        int32_t controller;
        IntegerList keywords;
        int32_t culture;
        std::vector<std::pair<int32_t, int32_t>> ships; // (seat, influence)
        bool blockaded;
        // The board's blockade (20016), artifact tech (20027) and build
        // points (20020) actions for the system, without the game and system ids.
        std::vector<std::vector<int32_t>> shown;
    };
    const int32_t planetKeyword = VXCard::kPlanetKeyword;
    const int32_t blockaded = VXCard::kBlockadedKeyword;
    const std::vector<std::vector<int32_t>> shownBlockaded{{20016, 1}};
    const std::vector<std::vector<int32_t>> shownFree{{20016, 0}};
    // Conquest is prevented so that only the blockade decides.
    const Case cases[] = {
        {"forced", 1, {20171, 20105}, 0, {}, true, shownBlockaded},
        {"forced, blockaded already", 1, {20171, 20105, blockaded}, 0, {}, true, {}},
        {"not a planet", 1, {blockaded, 20105}, 1, {{2, 0}}, false, shownFree},
        {"no culture or production", 1, {planetKeyword, blockaded, 20105}, 0, {{2, 0}}, false, shownFree},
        {"neutral seat's", 3, {planetKeyword, blockaded, 20105}, 1, {{2, 0}}, false,
         {{20016, 0}, {20027, -1}, {20020, 0, 0}}},
        {"blockade prevented", 1, {planetKeyword, 20143, 20105}, 1, {{2, 0}}, false, shownFree},
        {"only another seat's ship", 1, {planetKeyword, 20105}, 1, {{2, 0}, {1, 5}}, true, shownBlockaded},
        {"the controller's ship leads", 1, {planetKeyword, blockaded, 20105}, 1, {{1, 1}}, false, shownFree},
        {"nobody's influence", 1, {planetKeyword, 20105}, 1, {}, true, shownBlockaded},
    };
    std::vector<VXCard*> systems;
    for (const Case& entry : cases) {
        VXCard* node = system(entry.controller, {{VXCard::kCultureKey, integerValue(entry.culture)},
                                                 {VXCard::kBuildPointsKey, integerValue(3)}},
                              entry.keywords);
        // In this table only the pair of seat 1 and influence 5 is meant as a unit that is no
        // ship, so that pair alone picks the entity type. A new case that uses the same pair for a
        // ship would get the wrong card.
        for (const auto& [seat, influence] : entry.ships)
            unitOn(node, seat, influence, seat == 1 && influence == 5 ? VXCard::kEntityType : VXCard::kShipType);
        systems.push_back(node);
    }
    takeShown(mGame);
    runConquest();
    std::map<int32_t, std::vector<std::vector<int32_t>>> shown;
    for (std::vector<int32_t>& action : takeShown(mGame)) {
        if (action.size() >= 2 && (action[0] == 20016 || action[0] == 20027 || action[0] == 20020)) {
            // The system id is read before it is erased from the row. Rows are grouped by system
            // because the table lists them without ids, and only their order within one system is
            // compared.
            const int32_t systemID = action[1];
            action.erase(action.begin() + 1);
            shown[systemID].push_back(action);
        }
    }
    for (size_t index = 0; index < systems.size(); ++index) {
        SCOPED_TRACE(cases[index].name);
        EXPECT_EQ(systems[index]->hasKeyword(VXCard::kBlockadedKeyword), cases[index].blockaded);
        // The map creates an empty list for a system without actions, which matches the empty
        // expectation of the system that was blockaded already.
        EXPECT_EQ(shown[systems[index]->getElementID()], cases[index].shown);
    }
    // Index 4 is the neutral seat's system and index 5 is seat 1's. Both began with 3 build
    // points, so the second check shows that the property is removed for the neutral seat and not
    // for each system whose blockade is lifted.
    EXPECT_FALSE(systems[4]->hasProperty(VXCard::kBuildPointsKey)) << "the neutral seat's points go";
    EXPECT_TRUE(systems[5]->hasProperty(VXCard::kBuildPointsKey));
}

// Two planets with one leader each give two conquests, and a single ended emission leaves the
// phase between them. That is the moment at which the state is stored.
TEST_F(ConquestTest, PendingConquestsAreStoredAndAnUnknownPlayerIsSkipped)
{
    VXCard* first = planet(0);
    unitOn(first, 1, 3);
    VXCard* second = planet(0);
    unitOn(second, 2, 3);
    mGame.getCurrentTurn()->setPhase(20033);
    auto* conquest = new VXConquerPhaseState(mMachine);
    mMachine->pushState(conquest);
    finish<VXProcessEventEmissionState>();
    // The first conquest runs; the second waits in the state's stream.
    EXPECT_EQ(conquest->getConquests(), (std::map<int32_t, int32_t>{{second->getElementID(), 2}}));
    BinaryStream stream;
    // The bytes must be taken while the phase is still under way, before clearStates empties the
    // machine.
    conquest->convertComponentToData(stream);
    std::vector<uint8_t> bytes = bytesOf(stream);
    mMachine->clearStates();
    // The restored state is never pushed on the machine. It is therefore given the machine by
    // hand, which it needs to reach the game and to push its emission state.
    VXConquerPhaseState restored;
    restored.setStateMachine(mMachine);
    BinaryStream input;
    load(input, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(input));
    EXPECT_EQ(restored.getConquests(), (std::map<int32_t, int32_t>{{second->getElementID(), 2}}));
    // Step 3 is the one that carries out pending conquests, so a restored phase goes on with the
    // second planet and does not tally again.
    EXPECT_EQ(restored.getStep(), 3);

    // A restored conquest by a player the game does not know, or of a node
    // that is gone, is left out: the step runs again for the next entry and
    // the phase goes on to its closing event.
    const std::vector<uint8_t> entry = compactInteger(second->getElementID()) + compactInteger(2);
    // Guards the subtraction below, which would otherwise go before the start of the bytes.
    ASSERT_GE(bytes.size(), entry.size());
    const std::vector<uint8_t> head(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(entry.size()));
    // Proves that the entry really is the tail. If the state came to store anything after its
    // conquests, the test would stop here instead of loading a garbled stream.
    ASSERT_EQ(head + entry, bytes);
    const int32_t goneNodeID = second->getElementID() + 1000;
    const struct {
        const char* name;
        int32_t nodeID;
        int32_t playerID;
    } skipped[] = {{"an unknown player", second->getElementID(), 9}, {"a node that is gone", goneNodeID, 2}};
    startGeneralLog();
    for (const auto& entryCase : skipped) {
        SCOPED_TRACE(entryCase.name);
        // The id lies 1000 above an existing one, and this confirms that no element has it;
        // otherwise the case would test a node that exists.
        ASSERT_EQ(mGame.getPlayElement(goneNodeID), nullptr);
        VXConquerPhaseState unknown;
        unknown.setStateMachine(mMachine);
        BinaryStream changed;
        load(changed, head + compactInteger(entryCase.nodeID) + compactInteger(entryCase.playerID));
        ASSERT_TRUE(unknown.reconstructComponentFromData(changed));
        ASSERT_EQ(unknown.getConquests(), (std::map<int32_t, int32_t>{{entryCase.nodeID, entryCase.playerID}}));
        // Empties the log after the restoring, so that the lines compared below come from
        // updateState alone.
        takeGeneralLog();
        // Called directly because the state is not on the machine, where ending an emission would
        // have set it going.
        ASSERT_TRUE(unknown.updateState());
        EXPECT_TRUE(unknown.getConquests().empty());
        EXPECT_EQ(unknown.getStep(), 6);
        // The planet was made without an owner, so the neutral seat got it in the course of the
        // phase. The skipped conquest must leave that as it is.
        EXPECT_EQ(ownerOf(second), 3) << "still the neutral seat's";
        EXPECT_EQ(mMachine->getCurrentState()->getClassID(), VXProcessEventEmissionState::kClassID);
        const std::vector<std::string> runs = textsAfter(takeGeneralLog(), "VXConquerPhaseState::updateState");
        // The number after the step's name is the count of conquests still pending. The first run
        // starts with 1 and drops the entry, and the second starts with 0 and goes straight on to
        // the closing event. An empty text marks the start of a run.
        EXPECT_EQ(runs, (std::vector<std::string>{"", " kDoConquerState 1", "", " kDoConquerState 0",
                                                  " kEmitEndEventConquerState"}));
        // Removes the emission state this case pushed, so that the next case finds only its own on
        // top.
        mMachine->clearStates();
    }
}
