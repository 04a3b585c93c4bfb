/*
 * Checks the deploy phase, which turns queued production and queued card plays into command
 * objects, player by player. The earlier tests call single methods of a state that was never
 * pushed and inspect the command list those methods append to; the last two push the state on the
 * turn's machine and drive it with synch points. The fixture owns that command list, so a test
 * that runs several cases must delete and clear the commands between them. It also owns the state
 * until a test hands it to the machine.
 */
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/command/commandobject_playcard.h"
#include "common/messages/messagedb.h"
#include "common/property/archetypedb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/client/displayaction.h"
#include "common/state/processeventemissionstate.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/vxcardfixture.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxdeployphasestate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The queue constants are property keys on a planet; the value stored under a key is the number of
// units of that kind still to be built.
constexpr int32_t kBomberQueue = QueuedCommand_ChangeProduction::kBuildQueueBomber;
constexpr int32_t kCitizenQueue = QueuedCommand_ChangeProduction::kBuildQueueCitizen;
constexpr int32_t kCruiserQueue = QueuedCommand_ChangeProduction::kBuildQueueCruiser;
constexpr int32_t kScoutQueue = QueuedCommand_ChangeProduction::kBuildQueueScout;
// The keyword carried by each unit archetype the fixture defines, next to its class and race.
constexpr int32_t kStandardKeyword = 20080;
// The property under which a unit archetype names its class; the values are the class constants
// below.
constexpr int32_t kUnitClassKey = 105;
// The standard unit classes.
constexpr int32_t kBomberClass = 20034;
constexpr int32_t kCitizenClass = 20027;
constexpr int32_t kCruiserClass = 20032;
constexpr int32_t kScoutClass = 20031;
// A race other than the seats', with a scout of its own.
constexpr int32_t kOtherRace = 20017;
// The card a planet's units appear at instead of the planet itself.
constexpr int32_t kBuildTargetKey = 20767;

// Three seats and the neutral seat, the standard units of every class and a
// scout of another race, a galaxy and the deploy phase on the turn's
// machine, not entered.
class DeployPhaseTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        registerStateFactories();
        // Archetypes 60 to 63 get one class each, and mUnits maps the class back to its archetype.
        // Race 0 makes them the units expected from a planet that names no race of its own.
        for (const auto& [number, unitClass] :
             std::map<int32_t, int32_t>{{60, kBomberClass}, {61, kCitizenClass},
                                        {62, kCruiserClass}, {63, kScoutClass}})
            mUnits[unitClass] = define(number, {{Card::kKeywordsKey, integerListValue({kStandardKeyword})},
                                                {kUnitClassKey, integerValue(unitClass)},
                                                {VXPlayer::kRaceKey, integerValue(0)}});
        // Same keyword and class as archetype 63, so only the race tells the two scouts apart.
        mOtherRaceScout = define(64, {{Card::kKeywordsKey, integerListValue({kStandardKeyword})},
                                      {kUnitClassKey, integerValue(kScoutClass)},
                                      {VXPlayer::kRaceKey, integerValue(kOtherRace)}});
        // The unit queries read the store's index, which a new store reads.
        ASSERT_TRUE(ArchetypeDB::instance().save());
        // The save has to come first: dropping the instance makes the next use of ArchetypeDB
        // start a new one, which must find the units defined above in the stored index.
        ArchetypeDB::destroyInstance();
        mIndustrial = define(70, {{VXCard::kSystemTypeKey, integerValue(VXCard::kIndustrialSystem)}});
        for (int32_t seat = 0; seat < 3; ++seat)
            addPlayer();
        // Added after the three playing seats, the neutral seat becomes player 4, the number the
        // tests use for it.
        addPlayer(true);
        mGalaxy = addNode(0, define(71, {}));
        // The game finds the galaxy card by this ID. The tests write the edge player on that card
        // to choose whose units and plays come first.
        mGame.setGalaxyID(mGalaxy->getElementID());
        mMachine = mGame.getCurrentTurn()->createStateMachine();
        mDeploy = new VXDeployPhaseState(mMachine);
        // The state is not pushed here, so its machine and environment are set by hand; this lets
        // a test call its methods without running the phase.
        mDeploy->setStateMachine(mMachine);
        mOwned.reset(mDeploy);
        mDeploy->createEnvironment();
    }
    void TearDown() override
    {
        // The commands go before the base fixture takes down what it set up. A test that deletes
        // them itself must also clear the list, or they would be deleted twice.
        for (CommandObject* command : mCommands)
            delete command;
        VXCardTest::TearDown();
    }

    // An industrial planet controlled by the player, with its queues.
    VXCard* addPlanet(int32_t playerID, std::map<int32_t, int32_t> queues, IntegerList keywords = {})
    {
        VXCard* planet = addNode(playerID, mIndustrial);
        // The controller is stored as the element ID of the player's holder card, not as the
        // player ID.
        planet->setProperty(VXCard::kControllerKey,
                            integerValue(mGame.getPlayer(playerID)->getHolderCard()->getElementID()));
        for (const auto& [key, number] : queues)
            planet->setProperty(key, integerValue(number));
        // With no keywords given the property is left unset instead of being stored as an empty
        // list.
        if (!keywords.empty())
            planet->setProperty(Card::kKeywordsKey, integerListValue(keywords));
        return planet;
    }

    // The archetypes of the units the commands create, in order.
    std::vector<int32_t> createdUnits() const
    {
        std::vector<int32_t> units;
        // Events and messages in the list are skipped. Each new card must already be in the game
        // under its ID, because the result of the lookup is used directly.
        for (CommandObject* command : mCommands) {
            if (auto* create = dynamic_cast<VXCommandObject_CreateCard*>(command))
                units.push_back(static_cast<Card*>(mGame.getPlayElement(create->getNewCardID()))->getArchetypeID());
        }
        return units;
    }

    // Unit class to archetype number.
    std::map<int32_t, int32_t> mUnits;
    int32_t mOtherRaceScout = 0;
    int32_t mIndustrial = 0;
    VXCard* mGalaxy = nullptr;
    StateMachine* mMachine = nullptr;
    // Stays usable after mOwned is released, as long as the machine keeps the state.
    VXDeployPhaseState* mDeploy = nullptr;
    // Owns the state only while no machine does: a test that pushes it must release it here, or it
    // would have two owners. If it is never pushed, it is deleted with the fixture object, after
    // TearDown.
    std::unique_ptr<VXDeployPhaseState> mOwned;
    // The methods under test append to this list and the fixture deletes what is left in it.
    CommandObjectList mCommands;
};

// Each unit is created, announced as built at its planet and told of.
TEST_F(DeployPhaseTest, EachQueuedUnitIsCreatedWithItsEventAndMessage)
{
    VXCard* planet = addPlanet(1, {{kScoutQueue, 2}});
    mDeploy->buildUnitsForPlayer(1, {planet->getElementID()}, mCommands);
    // Two scouts with three commands each give 6. This must hold before the loop below indexes the
    // list.
    ASSERT_EQ(mCommands.size(), 6u);
    std::vector<int32_t> builtUnits;
    for (size_t unit = 0; unit < 2; ++unit) {
        // Each unit takes three places in a row: create, event, message. Unit 0 is at 0, 1 and 2,
        // unit 1 at 3, 4 and 5.
        auto* create = dynamic_cast<VXCommandObject_CreateCard*>(mCommands[3 * unit]);
        auto* event = dynamic_cast<CommandObject_DummyEvent*>(mCommands[3 * unit + 1]);
        auto* message = dynamic_cast<CommandObject_EmitTextMessage*>(mCommands[3 * unit + 2]);
        ASSERT_NE(create, nullptr);
        ASSERT_NE(event, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_FALSE(create->getShowCreationMessage());
        EXPECT_EQ(event->getEmittedEvent(), 20137);
        EvaluationEnvironment built;
        event->copyEnvironmentTo(&built);
        // The event carries the planet under 51 and the new card under 52, so listeners can tell
        // where the unit was built and which one it is.
        EXPECT_EQ(built.getInt(51), planet->getElementID());
        EXPECT_EQ(built.getInt(52), create->getNewCardID());
        EXPECT_EQ(built.getPlayer(), mGame.getPlayer(1));
        // Compared with the database's own text, so the test does not depend on the wording.
        EXPECT_EQ(message->getMessageText(), MessageDB::instance().getMessage(10018));
        EXPECT_EQ(message->getMessageTargetClass(), 3);
        builtUnits.push_back(create->getNewCardID());
    }
    EXPECT_NE(builtUnits[0], builtUnits[1]);
    EXPECT_EQ(createdUnits(), (std::vector<int32_t>{mUnits[kScoutClass], mUnits[kScoutClass]}));
    // Only the scout queue was set, yet building leaves a stored 0 in the other three as well. The
    // check with hasProperty tells a stored 0 from a property that is missing.
    for (const int32_t queue : {kBomberQueue, kCitizenQueue, kCruiserQueue, kScoutQueue}) {
        ASSERT_TRUE(planet->hasProperty(queue)) << queue;
        EXPECT_EQ(planet->getIntegerProperty(queue), 0) << queue;
    }
}

// A planet of a race builds that race's standard units; one without a race
// builds those of its player's race.
TEST_F(DeployPhaseTest, APlanetOfARaceBuildsTheUnitsOfItsRace)
{
    for (const bool raced : {true, false}) {
        SCOPED_TRACE(raced);
        VXCard* planet = addPlanet(1, {{kScoutQueue, 1}});
        // The first pass names a race on the planet and expects archetype 64; the second leaves it
        // out and expects archetype 63.
        if (raced)
            planet->setProperty(20813, integerValue(kOtherRace));
        mDeploy->buildUnitsForPlayer(1, {planet->getElementID()}, mCommands);
        EXPECT_EQ(createdUnits(), std::vector<int32_t>{raced ? mOtherRaceScout : mUnits[kScoutClass]});
        for (CommandObject* command : mCommands)
            delete command;
        mCommands.clear();
    }
}

// Each planet queues one unit of all four classes, and its keywords decide which are built. 20137
// leaves only the citizen, as do 20134, 20135 and 20136 together, while 20133 holds back the
// citizen alone.
TEST_F(DeployPhaseTest, PreventionKeywordsHoldBackTheirUnits)
{
    struct Case {
        IntegerList keywords;
        // In the order of creation, which is bomber, citizen, cruiser, scout.
        std::vector<int32_t> classes;
    };
    const Case cases[] = {
        {{}, {kBomberClass, kCitizenClass, kCruiserClass, kScoutClass}},
        {{20137}, {kCitizenClass}},
        {{20133}, {kBomberClass, kCruiserClass, kScoutClass}},
        {{20134, 20135, 20136}, {kCitizenClass}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.keywords.size() << " keywords");
        // Planets of earlier cases stay in the game but do not disturb this one, since only the
        // new planet's ID is passed on.
        VXCard* planet = addPlanet(1, {{kBomberQueue, 1}, {kCitizenQueue, 1}, {kCruiserQueue, 1}, {kScoutQueue, 1}},
                                   testCase.keywords);
        mDeploy->buildUnitsForPlayer(1, {planet->getElementID()}, mCommands);
        std::vector<int32_t> expected;
        for (const int32_t unitClass : testCase.classes)
            expected.push_back(mUnits[unitClass]);
        EXPECT_EQ(createdUnits(), expected);
        for (CommandObject* command : mCommands)
            delete command;
        mCommands.clear();
    }
}

// Planets that prevent building, that the neutral seat controls or whose
// controller is no card build nothing and keep their queues.
TEST_F(DeployPhaseTest, OnlyPlanetsOfPlayingSeatsThatMayBuildAreCollected)
{
    VXCard* first = addPlanet(1, {{kScoutQueue, 1}});
    VXCard* prevented = addPlanet(1, {{kScoutQueue, 1}}, {20132});
    VXCard* neutral = addPlanet(4, {{kScoutQueue, 1}});
    VXCard* unknown = addPlanet(2, {{kScoutQueue, 1}});
    // 9999 stands for no card. The planet still belongs to player 2, so its absence from the
    // result shows that the controller counts and not the owner.
    unknown->setProperty(VXCard::kControllerKey, integerValue(9999));
    VXCard* second = addPlanet(3, {{kScoutQueue, 1}});
    addNode(1, define(72, {{VXCard::kSystemTypeKey, integerValue(VXCard::kArtifactSystem)}}));
    // Players without a building planet have no entry at all, not an empty list: 2 and 4 are
    // missing from the map.
    EXPECT_EQ(mDeploy->collectBuildingSystems(),
              (std::map<int32_t, std::vector<int32_t>>{{1, {first->getElementID()}}, {3, {second->getElementID()}}}));
    for (VXCard* kept : {prevented, neutral, unknown})
        EXPECT_EQ(kept->getIntegerProperty(kScoutQueue), 1);
}

// The units are built per player, from the edge player on and round, each
// at its planet or at the card the planet names as its build target.
TEST_F(DeployPhaseTest, UnitsAreBuiltFromTheEdgePlayerOnAtTheirBuildTargets)
{
    VXCard* yard = addNode(0, define(74, {}));
    std::map<int32_t, VXCard*> planets;
    for (const int32_t playerID : {1, 2, 3})
        planets[playerID] = addPlanet(playerID, {});
    // Only player 2's planet names a build target, so its scout is expected at the yard and the
    // others at their planets.
    planets[2]->setProperty(kBuildTargetKey, integerValue(yard->getElementID()));
    const std::map<int32_t, int32_t> targets = {
        {1, planets[1]->getElementID()}, {2, yard->getElementID()}, {3, planets[3]->getElementID()}};
    // Edge player -> the order of the players whose units are built.
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {{2, {2, 3, 1}}, {3, {3, 1, 2}}, {4, {1, 2, 3}}};
    // With edge player 2 the order is 2, 3, 1, so the pairs wanted are 2 at the yard, then 3 and 1
    // at their own planets. Edge player 4 is the neutral seat, which builds nothing, and the round
    // starts at 1.
    for (const auto& [edgePlayer, expected] : cases) {
        SCOPED_TRACE(edgePlayer);
        mGalaxy->setProperty(VXBeginTurnPhaseState::kEdgePlayerKey, integerValue(edgePlayer));
        // Building empties the queues, so each case has to fill them again.
        for (const auto& [playerID, planet] : planets)
            planet->setProperty(kScoutQueue, integerValue(1));
        mDeploy->buildUnits(mCommands);
        std::vector<std::pair<int32_t, int32_t>> built;
        for (CommandObject* command : mCommands) {
            if (!dynamic_cast<VXCommandObject_CreateCard*>(command))
                continue;
            // The create command's environment tells for whom the unit is made, as its player, and
            // where, as its target.
            EvaluationEnvironment created;
            command->copyEnvironmentTo(&created);
            ASSERT_NE(created.getTarget(), nullptr);
            built.emplace_back(created.getPlayer()->getPlayerID(), created.getTarget()->getElementID());
        }
        std::vector<std::pair<int32_t, int32_t>> wanted;
        for (const int32_t playerID : expected)
            wanted.emplace_back(playerID, targets.at(playerID));
        EXPECT_EQ(built, wanted);
        for (CommandObject* command : mCommands)
            delete command;
        mCommands.clear();
    }
}

// The queued plays run per player, from the edge player on and round.
TEST_F(DeployPhaseTest, QueuedPlaysStartWithTheEdgePlayer)
{
    auto& orders = static_cast<VXGameTurn*>(mGame.getCurrentTurn())->getQueuedCommandListMap();
    VXGameTurn::QueuedCommandListMap queued;
    for (const int32_t playerID : {1, 2, 3}) {
        VXCard* card = addNode(playerID, define(80 + playerID, {}));
        auto* play = new QueuedCommand_PlayCard;
        play->setGame(&mGame);
        play->setPlayerID(playerID);
        play->setParameters(card->getElementID(), Card::kDefaultPlayActionID, card->getElementID(), 0, 0);
        queued[playerID].push_back(play);
    }
    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setQueuedCommandListMap(queued);
    // The reference was taken before the map was set, so this also shows that the turn keeps its
    // orders in the same map object.
    ASSERT_EQ(orders.size(), 3u);
    // Edge player -> the order of the players' plays.
    const std::pair<int32_t, std::vector<int32_t>> cases[] = {
        {2, {2, 3, 1}}, {4, {1, 2, 3}}, {1, {1, 2, 3}}, {3, {3, 1, 2}}};
    for (const auto& [edgePlayer, expected] : cases) {
        SCOPED_TRACE(edgePlayer);
        mGalaxy->setProperty(VXBeginTurnPhaseState::kEdgePlayerKey, integerValue(edgePlayer));
        // The orders are set once but processed in each of the four cases, so processing must
        // leave them in the turn's map.
        mDeploy->processPlayCardsQueuedCommandMap(mCommands);
        std::vector<int32_t> players;
        for (CommandObject* command : mCommands) {
            if (!dynamic_cast<CommandObject_PlayCard*>(command))
                continue;
            EvaluationEnvironment played;
            command->copyEnvironmentTo(&played);
            players.push_back(played.getPlayer()->getPlayerID());
        }
        EXPECT_EQ(players, expected);
        for (CommandObject* command : mCommands)
            delete command;
        mCommands.clear();
    }
}

// The orders other than plays run at once; a play's card waits in its
// player's deployment limbo for the plays.
TEST_F(DeployPhaseTest, AQueuedPlaysCardWaitsInDeploymentLimbo)
{
    VXCard* planet = addPlanet(1, {});
    VXCard* card = addNode(1, define(90, {}));
    auto* play = new QueuedCommand_PlayCard;
    play->setGame(&mGame);
    play->setPlayerID(1);
    play->setParameters(card->getElementID(), Card::kDefaultPlayActionID, card->getElementID(), 0, 0);
    auto* production = new QueuedCommand_ChangeProduction;
    production->setGame(&mGame);
    production->setPlayerID(1);
    production->setParameters(planet->getElementID(), kScoutQueue, 1);
    auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
    // The play is queued ahead of the production order, so it is passed over for its kind and not
    // for its place in the list.
    turn->setQueuedCommandListMap({{1, {play, production}}});

    mDeploy->processInitialQueuedCommandMap(mCommands);
    PlayArea* limbo = static_cast<VXPlayer*>(mGame.getPlayer(1))->getDeploymentLimbo();
    EXPECT_EQ(card->getContainingElement(), limbo);
    for (CommandObject* command : mCommands)
        EXPECT_EQ(dynamic_cast<CommandObject_PlayCard*>(command), nullptr);
    // Both steps append to the same list; this count marks where the commands of the first step
    // end.
    const size_t setUp = mCommands.size();
    mDeploy->processPlayCardsQueuedCommandMap(mCommands);
    // The play command has been made but not carried out, so the card has not left the limbo.
    EXPECT_EQ(card->getContainingElement(), limbo);
    ASSERT_GT(mCommands.size(), setUp);
    EXPECT_NE(dynamic_cast<CommandObject_PlayCard*>(mCommands.back()), nullptr);
}


// Entered on this client, the phase tells the board the phase and turn and
// the local player that the deploy has begun, clears every seat's reserved
// technology and waits in the emission of the deploy's start.
TEST_F(DeployPhaseTest, TheFirstStepAnnouncesThePhaseAndClearsTheReservations)
{
    constexpr int32_t kReservedKeys[] = {VXCard::kReservedOrderKey, VXCard::kReservedLifeKey,
                                         VXCard::kReservedMindKey, VXCard::kReservedCyberKey,
                                         VXCard::kReservedEntropyKey};
    // The text holds a placeholder, so the message checked below also proves that the turn number,
    // 4, is filled in.
    MessageDB::instance().setCachedText(10088, "Deploying the orders of turn [TURN].");
    mGame.setMyPlayerID(2);
    mGame.setTurnNumber(4);
    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setPhase(20029);
    // The reservations start at 3, so that the 0 read afterwards can only come from the phase.
    for (const int32_t seat : {1, 2}) {
        for (const int32_t key : kReservedKeys)
            mGame.getPlayer(seat)->getHolderCard()->setProperty(key, integerValue(3));
    }
    // Drops what the setup has shown, leaving only the actions of the phase itself to be counted.
    mGame.deleteDisplayActions();
    // The machine takes over the state and enters it within this call, so the results can be
    // checked right after it.
    mMachine->pushState(mOwned.release());
    for (const int32_t seat : {1, 2}) {
        for (const int32_t key : kReservedKeys)
            EXPECT_EQ(mGame.getPlayer(seat)->getHolderCard()->getIntegerProperty(key), 0) << seat << " " << key;
    }
    std::vector<std::vector<int32_t>> phaseShown;
    std::vector<std::string> texts;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 115)
            phaseShown.push_back({action->getArg(0).getValueAsInteger(), action->getArg(1).getValueAsInteger(),
                                  action->getArg(2).getValueAsInteger()});
        if (action->getType() == 105)
            texts.push_back(action->getArg(1).getValueAsString());
    }
    EXPECT_EQ(phaseShown, (std::vector<std::vector<int32_t>>{{mGame.getGameID(), 20029, 4}}));
    EXPECT_EQ(texts, std::vector<std::string>{"Deploying the orders of turn 4."});
    // The emission lies on top of the deploy state, which goes on only when the emission has
    // ended.
    const auto* emission = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
    ASSERT_NE(emission, nullptr);
    EXPECT_EQ(emission->getEventID(), 20086);
    EXPECT_EQ(emission->getPreviousState(), mDeploy);
}

// On this client the phase waits after its start event for the
// authority's orders, which a synch point announces, then runs the empty
// orders, builds and plays, emits the deploy's end and closes with its
// pause.
TEST_F(DeployPhaseTest, OnThisClientTheOrdersAreAwaitedBeforeThePhaseRunsToItsEnd)
{
    static_cast<VXGameTurn*>(mGame.getCurrentTurn())->setPhase(20029);
    mMachine->pushState(mOwned.release());
    ASSERT_NE(mMachine->getCurrentState(), mDeploy);
    // The start event's emission ends; the orders have not come.
    EXPECT_TRUE(mMachine->synchPointReached(0));
    // Back on top, the phase stands at the step that sets up the queued orders and goes no further
    // without another synch point.
    ASSERT_EQ(mMachine->getCurrentState(), mDeploy);
    EXPECT_EQ(mDeploy->getStep(), VXDeployPhaseState::kSetupQueuedCommandsDeployState);
    mGame.deleteDisplayActions();
    // This one synch point carries the phase through orders, builds and plays up to the emission
    // of its end.
    EXPECT_TRUE(mMachine->synchPointReached(0));
    const auto* closing = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
    ASSERT_NE(closing, nullptr);
    EXPECT_EQ(closing->getEventID(), 20087);
    EXPECT_EQ(closing->getPreviousState(), mDeploy);
    // The step is already the last one while the end event is still being emitted; the closing
    // work waits for the next synch point.
    EXPECT_EQ(mDeploy->getStep(), VXDeployPhaseState::kDoneDeployState);
    EXPECT_TRUE(takeShown(mGame).empty());
    EXPECT_TRUE(mMachine->synchPointReached(0));
    const std::vector<std::vector<int32_t>> shown = takeShown(mGame);
    ASSERT_FALSE(shown.empty());
    // Only the first action is compared, because the turn moves on to phase 20030 within the same
    // call and may show more.
    EXPECT_EQ(shown.front(), (std::vector<int32_t>{95, 250, 20029}));
    EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 20030);
}

} // namespace
