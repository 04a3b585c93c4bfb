/*
 * Checks how the seat weighs the four units a planet can build, Bomber, Citizen, Cruiser and
 * Scout, and how it turns weighted draws into production orders. The weighing tests call
 * buildWeight() directly, while the others run productionDetermination() or the whole planning
 * phase and read the orders, the build queue, the points left and the wish stored on the planet. A
 * planet goes on drawing until it draws a unit it cannot pay for, which becomes its wish, or until
 * an order leaves its points unchanged. Turn and war come from the galaxy card, so that has to be
 * in place before anything is weighed.
 */
#include "aiseatfixture.h"

#include "common/state/statemachine.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxfleet.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommandfactories.h"
#include "rules/state/vxplanningphasestate.h"
#include "rules/state/vxsimultaneousqueuedplaystate.h"
#include "testsupport/temporaryworkingdirectory.h"

#include <QFile>

#include <functional>

namespace {

constexpr int32_t kBomber = QueuedCommand_ChangeProduction::kBuildQueueBomber;
constexpr int32_t kCitizen = QueuedCommand_ChangeProduction::kBuildQueueCitizen;
constexpr int32_t kCruiser = QueuedCommand_ChangeProduction::kBuildQueueCruiser;
constexpr int32_t kScout = QueuedCommand_ChangeProduction::kBuildQueueScout;
// The seat's keys for the unit values of the political course. The Citizen's key, 26088, lies
// between these and is only set in the loop over all courses.
constexpr int32_t kPScoutValue = 26086;
constexpr int32_t kPCruiserValue = 26087;
constexpr int32_t kPBomberValue = 26089;
// Added to the Cruiser's weight once for each Scout in the planet's planning queue.
constexpr int32_t kCruiserWeightPerScout = 26091;
// A switch: set to 1 it lowers the Cruiser's weight in the first turns, and unset it changes
// nothing.
constexpr int32_t kEarlyGameCruiserMod = 26108;
// Stored on the planet: the choice it last drew but could not pay for, or 0 if there is none. That
// choice weighs 30 more.
constexpr int32_t kWantedToBuild = 26109;
constexpr int32_t kTurnKey = 20697;

} // namespace

// The seat (political) holds an Industrial Planet; the galaxy tells the
// turn and the war.
class AIProductionTest : public AISeatTest
{
protected:
    void SetUp() override
    {
        AISeatTest::SetUp();
        playStandalone();
        // The political course reads its unit values without a sub-strategy, unlike the military
        // one.
        mSeat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
        mGalaxyType = define(1, 44, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}});
        // Planets of this type can build no ships, which leaves the Citizen as the only possible
        // draw and makes the outcome certain.
        mShipsBarredType = define(1, 46, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                          {Card::kKeywordsKey, integerListValue({VXCard::kPreventBuildShipsKeyword})}});
        // Turn 10 at peace lies past the early-turn rules, so these apply only where a test asks
        // for an earlier turn.
        makeGalaxy(10, false);
    }
    void makeGalaxy(int32_t turn, bool atWar)
    {
        // Each call adds another galaxy card and points the game at it, so a test changes the turn
        // or the war simply by calling this again.
        VXCard* galaxy = addCard(0, mGalaxyType, nullptr);
        galaxy->setProperty(kTurnKey, integerValue(turn));
        galaxy->setProperty(VXCard::kAtWarKey, integerValue(atWar ? 1 : 0));
        mGame.setGalaxyID(galaxy->getElementID());
    }
    // Costs Bomber, Citizen, Cruiser, Scout.
    VXCard* addPlanet(int32_t buildPoints, std::array<int32_t, 4> costs, int32_t archetypeID = 0,
                      int32_t playerID = kComputer)
    {
        // An archetype of 0 means the plain node type.
        VXCard* planet = addCard(playerID, archetypeID ? archetypeID : mNodeType, nullptr);
        planet->setProperty(VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem));
        planet->setProperty(VXCard::kBuildPointsKey, integerValue(buildPoints));
        // Orders draw on the planning points, so these must start out equal to the planet's build
        // points.
        planet->setProperty(VXCard::kPlanningBuildPointsKey, integerValue(buildPoints));
        // Must stay in the same order as the costs parameter, since the two are matched by index.
        // The weight tables below use another order.
        const int32_t choices[] = {kBomber, kCitizen, kCruiser, kScout};
        for (size_t index = 0; index < costs.size(); ++index)
            planet->setProperty(QueuedCommand_ChangeProduction::costKey(choices[index]), integerValue(costs[index]));
        return planet;
    }
    // The seat's orders as {planet, choice, number}.
    std::vector<std::array<int32_t, 3>> orders() const
    {
        // at() throws if an order lacks one of the keys, so an order of another shape cannot slip
        // by unnoticed.
        std::vector<std::array<int32_t, 3>> list;
        for (const IntIntMap& values : seatOrderValues()) {
            list.push_back({values.at(QueuedCommand_ChangeProduction::kElementIDKey),
                            values.at(QueuedCommand_ChangeProduction::kTypeKey),
                            values.at(QueuedCommand_ChangeProduction::kNumberKey)});
        }
        return list;
    }
    // A unit of the seat with influence at the planet, in a fleet that
    // stays.
    void addInfluentialPersona(VXCard* planet)
    {
        // The unit and its fleet are kept in the members because some cases later send the fleet
        // off or take the unit out of it.
        mUnit = addCard(kComputer, mPersonaType, planet);
        mUnit->setProperty(VXCard::kInfluenceKey, integerValue(1));
        mFleet = new VXFleet;
        mFleet->setPlayerID(kComputer);
        mFleet->addToGame(&mGame);
        mFleet->addEntity(mUnit);
        // The fleet gets a location but no waypoint, so its unit counts as staying and its
        // influence holds at the planet.
        mFleet->setLocationID(planet->getElementID());
    }

    // An ID other than the planet's own counts as leaving. It need not belong to a real node, as
    // the cases with 999 show.
    void sendFleetTo(int32_t nodeID) { mFleet->setProperty(VXFleet::kWaypointKey, integerValue(nodeID)); }
    // Turn 4 with the seat's ships at the planet.
    void earlyWithShips(VXCard* planet, int32_t ships)
    {
        // Turn 4 is the last on which personas are compared with ships. The seat has one persona
        // in these cases, so one ship makes the numbers equal and two tip them.
        makeGalaxy(4, false);
        for (int32_t ship = 0; ship < ships; ++ship)
            addShip(kComputer, planet, 1);
    }

    // Logs are written and read by bare file name, so they land in this directory and a test finds
    // only its own.
    TemporaryWorkingDirectory mWorkingDirectory;
    int32_t mGalaxyType = 0;
    int32_t mShipsBarredType = 0;
    // Both are null until addInfluentialPersona() has run.
    VXCard* mUnit = nullptr;
    VXFleet* mFleet = nullptr;
};

TEST_F(AIProductionTest, EachChoiceIsWeighedByCourseQueueTurnWishAndNeed)
{
    // Each case changes one thing against the same start: turn 10, peace, one influential persona
    // that stays, a Cruiser value of 40 and no other unit values. A weight never falls below 5:
    // when the persona leaves, the Cruiser loses 40 and would come to 0, but still weighs 5.
    const struct {
        const char* what;
        std::function<void(VXAIController&, VXCard*)> prepare;
        int32_t choice;
        int32_t weight;
    } cases[] = {
        {"the course's value", {}, kCruiser, 40},
        {"floor of 5", {}, kScout, 5},
        {"per queued Scout",
         [](VXAIController& seat, VXCard* planet) {
             // Two queued Scouts at 7 each raise the Cruiser from 40 to 54.
             seat.setIntValue(kCruiserWeightPerScout, 7);
             planet->setProperty(QueuedCommand_ChangeProduction::planningQueueKey(kScout), integerValue(2));
         },
         kCruiser, 54},
        {"early cruisers on turn 5",
         [this](VXAIController& seat, VXCard*) {
             // The switch takes 10 off the Cruiser on turn 5 and brings it down to the floor on
             // turn 1. The case after these repeats turn 1 without the switch and keeps the full
             // 40.
             seat.setIntValue(kEarlyGameCruiserMod, 1);
             makeGalaxy(5, false);
         },
         kCruiser, 30},
        {"early cruisers on turn 1 floor at 5",
         [this](VXAIController& seat, VXCard*) {
             seat.setIntValue(kEarlyGameCruiserMod, 1);
             makeGalaxy(1, false);
         },
         kCruiser, 5},
        {"early cruisers off", [this](VXAIController&, VXCard*) { makeGalaxy(1, false); }, kCruiser, 40},
        {"up to turn 4 more personas than ships: Scouts", [this](VXAIController&, VXCard*) { makeGalaxy(4, false); },
         kScout, 25},
        {"and no Citizens", [this](VXAIController&, VXCard*) { makeGalaxy(4, false); }, kCitizen, 5},
        {"as many ships: Citizens", [this](VXAIController&, VXCard* planet) { earlyWithShips(planet, 1); }, kCitizen,
         25},
        {"as many ships: Scouts too", [this](VXAIController&, VXCard* planet) { earlyWithShips(planet, 1); }, kScout,
         25},
        {"more ships: no Scouts", [this](VXAIController&, VXCard* planet) { earlyWithShips(planet, 2); }, kScout, 5},
        {"the influential unit leaves: Citizens", [this](VXAIController&, VXCard*) { sendFleetTo(999); }, kCitizen,
         200},
        {"and the rest lose 40", [this](VXAIController&, VXCard*) { sendFleetTo(999); }, kCruiser, 5},
        {"it heads here: it stays",
         [this](VXAIController&, VXCard* planet) { sendFleetTo(planet->getElementID()); }, kCitizen, 5},
        {"without a fleet it does not count",
         [this](VXAIController&, VXCard*) {
             // Both sides of the link are undone, the fleet's member list and the unit's own key.
             // The unit still stands at the planet, but its influence no longer counts, so
             // Citizens rise to 200.
             mFleet->removeEntity(mUnit);
             mUnit->setProperty(VXCard::kFleetKey, integerValue(0));
         },
         kCitizen, 200},
        {"the wish adds 30",
         [](VXAIController&, VXCard* planet) { planet->setProperty(kWantedToBuild, integerValue(kCruiser)); },
         kCruiser, 70},
        {"another wish adds nothing",
         [](VXAIController&, VXCard* planet) { planet->setProperty(kWantedToBuild, integerValue(kScout)); }, kCruiser,
         40},
        {"a strong unachievable planet wants Cruisers",
         [](VXAIController& seat, VXCard* planet) {
             // The two strengths lie on either side of the bound. Only the planet needing 51
             // favours Cruisers, which gives 40 + 10 = 50; had 50 counted as well, the weight
             // would be higher.
             seat.setProperty(VXAIValueKeys::kUnachievableKey, integerListValue({71, 72}));
             seat.setMapValue(VXAIValueKeys::kRequiredFleetStrengthKey, {{71, 51}, {72, 50}});
         },
         kCruiser, 50},
        {"a weaker one Scouts",
         [](VXAIController& seat, VXCard* planet) {
             // A Scout value of 10 lifts the result clear of the floor: 10 + 5 = 15. From a value
             // of 0 the bonus of 5 could not be told from the floor.
             seat.setIntValue(kPScoutValue, 10);
             seat.setProperty(VXAIValueKeys::kUnachievableKey, integerListValue({71, 72}));
             seat.setMapValue(VXAIValueKeys::kRequiredFleetStrengthKey, {{71, 51}, {72, 50}});
         },
         kScout, 15},
        {"unachievable influence: Bombers at war",
         [this](VXAIController& seat, VXCard* planet) {
             // An influence need on an unachievable planet adds 10 to the Bomber, but only at war;
             // the next case repeats the same values at peace and stays at 10.
             makeGalaxy(10, true);
             seat.setIntValue(kPBomberValue, 10);
             seat.setProperty(VXAIValueKeys::kUnachievableKey, integerListValue({71}));
             seat.setMapValue(VXAIValueKeys::kRequiredInfluenceKey, {{71, 1}});
         },
         kBomber, 20},
        {"unachievable influence: no Bomber bonus at peace",
         [](VXAIController& seat, VXCard* planet) {
             seat.setIntValue(kPBomberValue, 10);
             seat.setProperty(VXAIValueKeys::kUnachievableKey, integerListValue({71}));
             seat.setMapValue(VXAIValueKeys::kRequiredInfluenceKey, {{71, 1}});
         },
         kBomber, 10},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The board goes first, then the galaxy and the planet are made anew, so nothing that an
        // earlier case placed is counted.
        clearBoard();
        makeGalaxy(10, false);
        VXCard* planet = addPlanet(10, {1, 1, 1, 1});
        addInfluentialPersona(planet);
        // A new controller for each case keeps the values set by one from reaching the next. It
        // must be given the game, the player and the course before it can weigh anything.
        VXAIController seat;
        seat.setGame(&mGame);
        seat.setPlayerID(kComputer);
        seat.setStrategy(kPoliticalStrategy, kInvalidSubStrategy);
        seat.setIntValue(kPCruiserValue, 40);
        // Calling an empty std::function throws, so the cases without preparation have to skip
        // this.
        if (test.prepare)
            test.prepare(seat, planet);
        EXPECT_EQ(seat.buildWeight(planet, test.choice, false, seat.getCardsInPlay()), test.weight);
    }
    clearBoard();
    VXCard* planet = addPlanet(10, {1, 1, 1, 1});
    // With no persona of the seat at the planet, the Citizen has its full bonus even though no
    // Citizen value was set.
    EXPECT_EQ(mSeat.buildWeight(planet, kCitizen, false, mSeat.getCardsInPlay()), 200) << "no own influence";
    // The third argument says that a Citizen has already been ordered here, which takes the weight
    // from 200 back to the floor.
    EXPECT_EQ(mSeat.buildWeight(planet, kCitizen, true, mSeat.getCardsInPlay()), 5)
        << "a Citizen ordered at the planet ends its bonus";
}

// The unit values hold their own numbers less 26000, so a weight tells
// which key was read: four per course in the order offensive and defensive
// military, offensive and maintenance destiny, political, each in the order
// Scout, Cruiser, Citizen, Bomber; a military course without its
// sub-strategy reads none and weighs the floor.
TEST_F(AIProductionTest, EachCourseReadsItsOwnUnitValues)
{
    makeGalaxy(10, true);
    VXCard* planet = addPlanet(10, {1, 1, 1, 1});
    // Influence that stays keeps the Citizen's bonus and the loss of 40 for the others out of the
    // weights, so the bare unit values show.
    addInfluentialPersona(planet);
    // Twenty keys for five courses of four units. Key 26075 holds 75, for instance, so a weight of
    // 75 proves that the defensive course read its Cruiser value. Each number lies above the floor
    // of 5.
    for (int32_t key = 26070; key <= 26089; ++key)
        mSeat.setIntValue(key, key - 26000);
    const struct {
        int32_t strategy, subStrategy;
        // The choices array in the loop below must keep this order, since weights are looked up by
        // its index.
        std::array<int32_t, 4> weights; // Scout, Cruiser, Citizen, Bomber
    } cases[] = {
        {kMilitaryStrategy, kOffensiveMilitarySubStrategy, {70, 71, 72, 73}},
        {kMilitaryStrategy, kDefensiveMilitarySubStrategy, {74, 75, 76, 77}},
        {kDestinyStrategy, kOffensiveDestinySubStrategy, {78, 79, 80, 81}},
        {kDestinyStrategy, kMaintanenceDestinySubStrategy, {82, 83, 84, 85}},
        {kPoliticalStrategy, kOffensiveMilitarySubStrategy, {86, 87, 88, 89}},
        {kMilitaryStrategy, kInvalidSubStrategy, {5, 5, 5, 5}},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(testing::Message() << entry.strategy << "/" << entry.subStrategy);
        mSeat.setStrategy(entry.strategy, entry.subStrategy);
        const std::array<int32_t, 4> choices = {kScout, kCruiser, kCitizen, kBomber};
        for (size_t choice = 0; choice < choices.size(); ++choice)
            EXPECT_EQ(mSeat.buildWeight(planet, choices[choice], false, mSeat.getCardsInPlay()), entry.weights[choice])
                << choices[choice];
    }
}

// Build points 10; a Scout costs 3, a Cruiser 4, a Citizen 2, a Bomber 5.
TEST_F(AIProductionTest, APlanetOrdersUntilItDrawsWhatItCannotPay)
{
    mSeat.setIntValue(kPScoutValue, 30);
    mSeat.setIntValue(kPCruiserValue, 30);
    // Large enough to win nearly every draw, so Bombers would almost surely turn up in the queue
    // if peace did not rule them out.
    mSeat.setIntValue(kPBomberValue, 10000);
    VXCard* planet = addPlanet(10, {5, 2, 4, 3});
    addInfluentialPersona(planet);
    // Two decoys: Ana's planet, where everything costs 1, and a node of the seat that is not
    // Industrial. Neither may get an order.
    addPlanet(10, {1, 1, 1, 1}, 0, kAna);
    addNode(kComputer, VXCard::kBarrenSystem);
    startPlanning();
    mSeat.productionDetermination();

    std::map<int32_t, int32_t> queue;
    planet->getBuildQueue(queue);
    ASSERT_FALSE(queue.empty());
    EXPECT_EQ(queue.count(kBomber), 0u) << "no Bombers at peace";
    // The planning phase merges the orders of a choice into one.
    std::map<int32_t, int32_t> numbers;
    // One order per choice is expected, so plain assignment is enough; if a choice came twice, the
    // later number would replace the earlier and no longer match the queue.
    for (const auto& [planetID, choice, number] : orders()) {
        EXPECT_EQ(planetID, planet->getElementID()) << "only the seat's Industrial Planet orders";
        numbers[choice] = number;
    }
    EXPECT_EQ(numbers, queue);
    // The draws are random, so the test checks the sums and not a fixed list. Two Scouts and a
    // Citizen, say, cost 8 and leave 2; drawing a Cruiser for 4 then ends the planet with that
    // wish.
    int32_t spent = 0;
    for (const auto& [choice, count] : queue)
        spent += count * planet->getAttributeValue(QueuedCommand_ChangeProduction::costKey(choice), nullptr);
    const int32_t left = planet->getAttributeValue(VXCard::kPlanningBuildPointsKey, nullptr);
    EXPECT_EQ(left, 10 - spent);
    const int32_t wish = planet->getIntegerProperty(kWantedToBuild);
    // Every unit costs something here, so even a planet with no points left ends on a draw it
    // cannot pay.
    ASSERT_NE(wish, 0) << "the last draw was a wish";
    EXPECT_LT(left, planet->getAttributeValue(QueuedCommand_ChangeProduction::costKey(wish), nullptr));
}

TEST_F(AIProductionTest, NothingAffordableRecordsTheWishAndBombersComeAtWar)
{
    makeGalaxy(10, true);
    mSeat.setIntValue(kPBomberValue, 10000);
    // One point buys nothing, as the cheapest unit costs 2. The first draw already becomes the
    // wish, and the points stay untouched.
    VXCard* poor = addPlanet(1, {5, 2, 4, 3});
    // Five points pay for exactly one Bomber. The order brings them to 0, and the next Bomber
    // drawn can only be recorded.
    VXCard* rich = addPlanet(5, {5, 9, 9, 9});
    startPlanning();
    mSeat.productionDetermination();
    EXPECT_EQ(poor->getIntegerProperty(kWantedToBuild), kBomber);
    EXPECT_EQ(poor->getAttributeValue(VXCard::kPlanningBuildPointsKey, nullptr), 1);
    EXPECT_EQ(orders(), (std::vector<std::array<int32_t, 3>>{{rich->getElementID(), kBomber, 1}}));
    EXPECT_EQ(rich->getIntegerProperty(kWantedToBuild), kBomber) << "the order cleared it, the next draw set it";
}

// Orders that leave the build points as they were, because the unit costs
// nothing or the game refuses them, end the planet's turn.
TEST_F(AIProductionTest, AnOrderThatChargesNothingEndsThePlanet)
{
    // Everything is free, so points can never run out and an unpayable draw cannot end the loop.
    // Stopping when an order leaves the points at 5 is what limits the queue to one Citizen.
    VXCard* free = addPlanet(5, {0, 0, 0, 0}, mShipsBarredType);
    startPlanning();
    mSeat.productionDetermination();
    std::map<int32_t, int32_t> queue;
    free->getBuildQueue(queue);
    EXPECT_EQ(queue, (std::map<int32_t, int32_t>{{kCitizen, 1}}));
    EXPECT_EQ(orders(), (std::vector<std::array<int32_t, 3>>{{free->getElementID(), kCitizen, 1}}));
}

TEST_F(AIProductionTest, ARefusedOrderEndsThePlanet)
{
    // The match ID is part of the log's file name, and logging has to be on before the order is
    // given.
    mGame.setMatchID(4101);
    mGame.setLoggingEnabled(true);
    VXCard* planet = addPlanet(5, {1, 1, 1, 1});
    // Set beforehand so that the 0 checked at the end shows the order clearing it, rather than a
    // wish that was never there.
    planet->setProperty(kWantedToBuild, integerValue(kScout));
    // startPlanning() is left out on purpose: outside the planning phase the game refuses the
    // order and charges nothing.
    mSeat.productionDetermination();
    QFile log("hv_game_4101.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The spelling must match the logged text letter for letter. A count of 1 shows that the seat
    // did not repeat the refused order.
    EXPECT_EQ(log.readAll().count("# queuedCommand receieved in wrong state."), 1) << "one order, refused";
    EXPECT_EQ(planet->getAttributeValue(VXCard::kPlanningBuildPointsKey, nullptr), 5) << "outside planning";
    EXPECT_EQ(planet->getIntegerProperty(kWantedToBuild), 0) << "it ended on the order, not on a wish";
}

TEST_F(AIProductionTest, ThePlanningTurnOrdersProductionBeforeDone)
{
    // The seat has to be in a playing mode for doPlanningPhase() to plan anything; a passive one
    // only presses Done.
    mSeat.setAIMode(2);
    // Ships are barred and a Citizen costs 1, so three points buy exactly three. The planning
    // phase merges them into one order with the number 3.
    VXCard* planet = addPlanet(3, {9, 1, 9, 9}, mShipsBarredType);
    startPlanning();
    mSeat.doPlanningPhase();
    EXPECT_EQ(orders(), (std::vector<std::array<int32_t, 3>>{{planet->getElementID(), kCitizen, 3}}));
    // The seat's Done is the only input of the turn. Production orders do not appear among the
    // inputs but in orders().
    EXPECT_EQ(mGame.takeInputs(), (std::vector<std::vector<int32_t>>{{0, kComputer, 1}}));
}
