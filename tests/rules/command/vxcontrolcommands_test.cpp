/*
 * Runs single commands on a small map to check how systems and units change hands and how a star
 * system turns into another kind. The effects are read from the cards' properties, the fleets, the
 * actions shown and the follow-up commands. One fixture builds systems and runs the ownership and
 * control commands; a second one derives from it and adds the change of system type. A command's
 * follow-ups wait in a shared list, where a test can inspect one or run it in turn. Shown actions
 * are taken and dropped before the step under test, so that the set-up does not count.
 */
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messagedb.h"
#include "common/property/archetypedb.h"
#include "mapmotionfixture.h"
#include "rules/command/controlchange.h"
#include "rules/command/vxcommandobject_changesystemtype.h"
#include "rules/command/vxcommandobject_changesystemtypedisplay.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/command/vxcommandobject_takeownership.h"

#include <string>
#include <vector>

namespace {

// The ids below open the rows of shown actions that the tests compare. Here the element follows
// and then the new owner's player number.
constexpr int32_t kOwnerShownAction = 20023;
// Its row is the element and then the player number of the controller to show.
constexpr int32_t kControllerShownAction = 20024;
// Its row is the element and -1 when the system has lost its artifact tech.
constexpr int32_t kArtifactTechShownAction = 20027;
// Its row is the element and two zeros when the build points are gone.
constexpr int32_t kBuildPointsShownAction = 20020;
// Its row is the element, the system type and -1.
constexpr int32_t kSystemShownAction = 20066;
// Used as the type of systems without the planet keyword, which are the ones that can be kept
// under their controller when the type changes.
constexpr int32_t kNebula = 20007;

} // namespace

// Adds star systems and the two ways of taking them to the map fixture. The environment is shared
// by all commands of a test, so each helper sets player and target afresh instead of relying on
// what the last one left.
class ControlTest : public MapMotionTest
{
protected:
    // A star system of the player (0: nobody) with build points and artifact tech.
    VXCard* system(int32_t playerID, bool planet, int32_t systemType = VXCard::kIndustrialSystem,
                   std::vector<int32_t> keywords = {})
    {
        // The list was passed by value, so the added keyword does not reach the caller's own.
        if (planet)
            keywords.push_back(VXCard::kPlanetKeyword);
        // Each system gets a definition under a new number, so the keywords and type of one system
        // do not affect the next.
        VXCard* node = addNode(0, define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                         {Card::kKeywordsKey, integerListValue(keywords)},
                                                         {VXCard::kSystemTypeKey, integerValue(systemType)}}));
        if (playerID != 0) {
            // Both properties hold what holderID gives for the player, not the bare player number;
            // the tests compare them in the same way.
            node->setProperty(VXCard::kOwnerKey, integerValue(holderID(playerID)));
            node->setProperty(VXCard::kControllerKey, integerValue(holderID(playerID)));
        }
        // These two properties are the holdings a system loses when it changes hands. They are set
        // even for a system of nobody, so their loss can be seen there too.
        node->setProperty(VXCard::kBuildPointsKey, integerValue(4));
        node->setProperty(VXCard::kArtifactTechKey, integerListValue({1}));
        return node;
    }
    // Runs the command for the player, 0 standing for no player at all, and returns whether it
    // succeeded.
    bool takeOwnership(int32_t playerID, Card* target)
    {
        mEnvironment.setPlayer(playerID ? mGame.getPlayer(playerID) : nullptr);
        mEnvironment.setTarget(target);
        return run(new VXCommandObject_TakeOwnership(&mEnvironment));
    }
    // Returns the command itself so that a test can undo it later, or null when the run failed.
    VXCommandObject_TakeControl* takeControl(int32_t playerID, Card* target)
    {
        mEnvironment.setPlayer(playerID ? mGame.getPlayer(playerID) : nullptr);
        mEnvironment.setTarget(target);
        // The origin follows the target. Without a target the galaxy is the origin, so the target
        // is all that the command lacks in that case.
        mEnvironment.setOriginCard(target ? target : mGalaxy);
        auto* command = new VXCommandObject_TakeControl(&mEnvironment);
        return run(command) ? command : nullptr;
    }
    // The last command run, before its follow-ups.
    CommandObject* lastRun() { return mCommands[mCommands.size() - mFollowUps.size() - 1].get(); }
    // The player a change of hands names with its event.
    int32_t announcedController()
    {
        // The event's data is copied into an empty environment, so the number read can only come
        // from the command.
        EvaluationEnvironment event;
        lastRun()->copyEventEnvironmentTo(&event);
        return event.getInt(20006);
    }
    // True only with both properties present; a false answer tells that at least one is gone.
    static bool holdsPoints(const VXCard* node)
    {
        return node->hasProperty(VXCard::kBuildPointsKey) && node->hasProperty(VXCard::kArtifactTechKey);
    }
};

// Player 1 holds the planet in each case. Player 1 taking it again strips nothing and sends no
// message, player 2 strips it and causes the message, and the neutral player 3 strips it in
// silence.
TEST_F(ControlTest, TakingOwnershipOfAPlanetRewritesItAndAnnouncesTheChangeOfHands)
{
    struct Case {
        const char* name;
        int32_t holder;
        int32_t taker;
        // Whether build points and artifact tech stay. It also decides how many rows must be
        // shown: one when they stay, three when they go.
        bool keepsPoints;
        bool message;
    };
    const Case cases[] = {
        {"the controller's own planet", 1, 1, true, false},
        {"another player's planet", 1, 2, false, true},
        {"the neutral player takes it", 1, 3, false, false},
    };
    // Cached before any command runs, because the message is expected to carry exactly this text.
    MessageDB::instance().setCachedText(10094, "a system is taken");
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* planet = system(entry.holder, true);
        // Drops what was shown while the planet was set up.
        takeShown(mGame);
        ASSERT_TRUE(takeOwnership(entry.taker, planet));
        EXPECT_EQ(planet->getIntegerProperty(VXCard::kOwnerKey), holderID(entry.taker));
        EXPECT_EQ(planet->getIntegerProperty(VXCard::kControllerKey), holderID(entry.taker));
        EXPECT_EQ(holdsPoints(planet), entry.keepsPoints);
        // The order counts in the comparison: the owner first, then the lost artifact tech, then
        // the lost build points. For player 2 the first row ends in 2.
        std::vector<std::vector<int32_t>> shown = {{kOwnerShownAction, planet->getElementID(), entry.taker}};
        if (!entry.keepsPoints) {
            shown.push_back({kArtifactTechShownAction, planet->getElementID(), -1});
            shown.push_back({kBuildPointsShownAction, planet->getElementID(), 0, 0});
        }
        EXPECT_EQ(takeShownOf(mGame, {kOwnerShownAction, kArtifactTechShownAction, kBuildPointsShownAction}), shown);
        const auto told = followUpsOf<CommandObject_EmitTextMessage>();
        // Stops the test on a wrong count, since the first message is read below.
        ASSERT_EQ(told.size(), entry.message ? 1u : 0u);
        if (entry.message) {
            // The taker reads it as the actor, every other player with the taker's name.
            EXPECT_EQ(told.front()->getMessageText(), "a system is taken");
            EXPECT_EQ(told.front()->getMessageTargetClass(), 3);
        }
        CommandObject* command = lastRun();
        EXPECT_EQ(command->getEmittedEvent(), 20097);
        EXPECT_EQ(announcedController(), entry.taker);
        // Undoing reports success and yet leaves the new owner in place, which the next check
        // pins.
        EXPECT_TRUE(command->undoCommand());
        EXPECT_EQ(planet->getIntegerProperty(VXCard::kOwnerKey), holderID(entry.taker)) << "nothing is restored";
    }
}

TEST_F(ControlTest, AnEntityChangingHandsMovesToANewFleetOfItsNewController)
{
    VXCard* entity = unit(mNodeA, VXCard::kEntityType);
    // The ship is there to stay behind: of the two members only the entity leaves, so the old
    // fleet must end with one.
    VXFleet* fleet = fleetOf(mNodeA, {entity, ship(mNodeA)});
    // The unit already belongs to player 1, so this take must succeed without touching the fleet.
    ASSERT_TRUE(takeOwnership(1, entity));
    EXPECT_EQ(fleetOfUnit(entity), fleet) << "same controller, same fleet";
    ASSERT_TRUE(takeOwnership(2, entity));
    VXFleet* taken = fleetOfUnit(entity);
    ASSERT_NE(taken, nullptr);
    // A fleet has one player, so the entity cannot stay with the ship. The new fleet belongs to
    // player 2 but stands at the same node.
    EXPECT_NE(taken, fleet);
    EXPECT_EQ(taken->getPlayerID(), 2);
    EXPECT_EQ(taken->getLocationID(), mNodeA->getElementID());
    EXPECT_EQ(membersOf(fleet).size(), 1u);
}

// Lays three controls on one entity, one by player 1 and two by player 2, and lifts player 2's
// from the newest to the oldest. What is left after each step shows that a control is a modifier
// of its own and not a value written over the last one.
TEST_F(ControlTest, TakingControlLaysAModifierThatUndoingLifts)
{
    VXCard* entity = unit(mNodeA, VXCard::kEntityType);
    VXFleet* fleet = fleetOf(mNodeA, {entity, ship(mNodeA)});
    takeShown(mGame);
    ASSERT_NE(takeControl(1, entity), nullptr);
    EXPECT_EQ(fleetOfUnit(entity), fleet) << "taking what one controls moves nothing";
    // The take is shown even though the controller stays the same.
    EXPECT_EQ(takeShownOf(mGame, {kControllerShownAction}),
              (std::vector<std::vector<int32_t>>{{kControllerShownAction, entity->getElementID(), 1}}));

    // Both of player 2's commands are kept, because each can lift only the modifier it laid
    // itself.
    VXCommandObject_TakeControl* first = takeControl(2, entity);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(entity->getControllerPlayerID(), 2) << "the take counts within the change that made it";
    EXPECT_EQ(controllerCardOf(*entity), holderID(2));
    VXFleet* taken = fleetOfUnit(entity);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->getPlayerID(), 2);
    VXCommandObject_TakeControl* second = takeControl(2, entity);
    ASSERT_NE(second, nullptr);
    // The second take adds a modifier but changes no controller, so the entity stays in the fleet
    // made by the first.
    EXPECT_EQ(fleetOfUnit(entity), taken);
    // The rows of the two takes are dropped, so that the next comparison sees the undoing alone.
    takeShown(mGame);

    // While another of the same player's modifiers holds, that player is named.
    ASSERT_TRUE(second->undoCommand());
    EXPECT_EQ(takeShownOf(mGame, {kControllerShownAction}),
              (std::vector<std::vector<int32_t>>{{kControllerShownAction, entity->getElementID(), 2}}));
    // A control can be undone once; the second attempt finds nothing to lift and says so.
    EXPECT_FALSE(second->undoCommand()) << "the modifier is gone";
    ASSERT_TRUE(first->undoCommand());
    EXPECT_EQ(takeShownOf(mGame, {kControllerShownAction}),
              (std::vector<std::vector<int32_t>>{
                  {kControllerShownAction, entity->getElementID(), mGame.getNeutralPlayerID()}}));
    // Player 1's control from the start of the test was never undone, so it counts again once both
    // of player 2's are lifted.
    EXPECT_EQ(entity->getControllerPlayerID(), 1) << "player 1's own take still holds";
}

// What matters is whether the real controller changes, not whether a command ran. Control taken by
// player 1 over the planet of player 1 strips nothing, and control taken by player 2 strips it.
TEST_F(ControlTest, ControlOfAStarSystemStripsItsHoldingsOnlyWhenItChangesHands)
{
    VXCard* planet = system(1, true);
    ASSERT_NE(takeControl(1, planet), nullptr);
    EXPECT_TRUE(holdsPoints(planet));
    ASSERT_NE(takeControl(2, planet), nullptr);
    EXPECT_FALSE(holdsPoints(planet));

    // Ownership taken while another player holds the planet through control
    // keeps that player the controller: the planet does not change hands.
    VXCard* held = system(1, true);
    ASSERT_NE(takeControl(2, held), nullptr);
    // Player 2's control has just stripped the planet, so the holdings are put back. Without them
    // the last check could not tell whether taking ownership leaves them alone.
    held->setProperty(VXCard::kBuildPointsKey, integerValue(4));
    held->setProperty(VXCard::kArtifactTechKey, integerListValue({1}));
    ASSERT_TRUE(takeOwnership(1, held));
    // The new owner is player 1, but the modifier of player 2 goes on deciding the control.
    EXPECT_EQ(held->getControllerPlayerID(), 2);
    EXPECT_EQ(controllerCardOf(*held), holderID(2));
    EXPECT_EQ(announcedController(), 2) << "the event names the real controller";
    EXPECT_TRUE(holdsPoints(held)) << "the old controller 2 is the real controller";
}

// Each command is refused once without a player and once without a target, and the planet must
// come out with its owner and holdings as they were.
TEST_F(ControlTest, WithoutPlayerOrTargetNothingChangesHands)
{
    VXCard* planet = system(1, true);
    EXPECT_FALSE(takeOwnership(0, planet));
    EXPECT_FALSE(takeOwnership(2, nullptr));
    EXPECT_EQ(takeControl(0, planet), nullptr);
    EXPECT_EQ(takeControl(2, nullptr), nullptr);
    EXPECT_EQ(planet->getIntegerProperty(VXCard::kOwnerKey), holderID(1));
    EXPECT_TRUE(holdsPoints(planet));
}

// Adds definitions of star-system cards and the change of a system's type. The systems themselves
// come from the base fixture.
class SystemTypeTest : public ControlTest
{
protected:
    // The star-system card definition of the type and picture.
    int32_t kind(int32_t systemType, const std::string& title, const std::string& picture)
    {
        // The result is the archetype id by which a type change names its new card. Property 300
        // is the picture, the same one pictureOf reads from a node.
        return define(mNextNumber++, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)},
                                      {VXCard::kSystemTypeKey, integerValue(systemType)},
                                      {Card::kTitleKey, stringValue(title)},
                                      {300, stringValue(picture)}});
    }
    // Names the new kind by archetype id. The node may be null, which tests the refusal.
    bool change(VXCard* node, int32_t archetypeID)
    {
        auto* command = new VXCommandObject_ChangeSystemType(&mEnvironment, integerValue(archetypeID));
        command->setNode(node);
        return run(command);
    }
    // A node without the property gives an empty text, so the result can be compared in either
    // case.
    static std::string pictureOf(const VXCard* node)
    {
        ValueData picture;
        return node->getProperty(300, picture) ? picture.getValueAsString() : "";
    }
};

TEST_F(SystemTypeTest, ASystemBecomesANewKindOfWorld)
{
    VXCard* node = system(0, true);
    // The second old card lies on the first and not on the node, so finding both takes a search
    // below the node's direct cards.
    VXCard* old = addOn(node, 0, kind(VXCard::kIndustrialSystem, "Forge", "forge"));
    addOn(old, 0, kind(VXCard::kIndustrialSystem, "Old", "old"));
    const int32_t barren = kind(VXCard::kBarrenSystem, "Dust", "Dust_World");
    // The log is started and debugging turned on before the change, because the lines looked for
    // are written while it runs.
    startGeneralLog();
    mEnvironment.enableDebugging();
    ASSERT_TRUE(change(node, barren));
    // Each old star-system card is traced as the rules trace a card.
    const std::string log = takeGeneralLog();
    EXPECT_NE(log.find("found old system type:  Forge"), std::string::npos) << log;
    EXPECT_NE(log.find("found old system type:  Old"), std::string::npos) << log;
    EXPECT_FALSE(node->hasProperty(VXCard::kBuildPointsKey));
    EXPECT_FALSE(node->hasProperty(VXCard::kArtifactTechKey));
    const auto destroys = followUpsOf<VXCommandObject_Destroy>();
    // One destruction for each of the two old cards, the nested one included.
    ASSERT_EQ(destroys.size(), 2u);
    const auto created = followUpsOf<VXCommandObject_CreateCard>();
    ASSERT_EQ(created.size(), 1u);
    // The card is looked up by the id the creation command holds, and it must already be in the
    // game at this point.
    auto* fresh = dynamic_cast<VXCard*>(mGame.getPlayElement(created.front()->getNewCardID()));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getArchetypeID(), barren);
    EXPECT_EQ(fresh->getPlayerID(), mGame.getNeutralPlayerID());
    const auto displays = followUpsOf<VXCommandObject_ChangeSystemTypeDisplay>();
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays.front()->getNodeID(), node->getElementID());
    // The display command must name the very card the creation made, or the board would be given
    // another picture and type.
    EXPECT_EQ(displays.front()->getNewCardID(), fresh->getElementID());
}

// Here the new kind is given as a map of properties, system type to barren, in place of an
// archetype id. The industrial definition is made first, so a search that took the first
// star-system card it met would give the wrong one.
TEST_F(SystemTypeTest, TheNewKindMayBeNamedByItsSystemType)
{
    VXCard* node = system(0, true);
    kind(VXCard::kIndustrialSystem, "Forge", "forge");
    const int32_t barren = kind(VXCard::kBarrenSystem, "Dust", "Dust_World");
    ASSERT_TRUE(ArchetypeDB::instance().save());
    ValueData archetype;
    const ValueData barrenType = integerValue(VXCard::kBarrenSystem);
    // The entry is passed by address, so the value needs a name of its own.
    archetype.setIntValueMapEntry(VXCard::kSystemTypeKey, &barrenType);
    auto* command = new VXCommandObject_ChangeSystemType(&mEnvironment, archetype);
    command->setNode(node);
    ASSERT_TRUE(run(command));
    const auto created = followUpsOf<VXCommandObject_CreateCard>();
    ASSERT_EQ(created.size(), 1u);
    auto* fresh = dynamic_cast<VXCard*>(mGame.getPlayElement(created.front()->getNewCardID()));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->getArchetypeID(), barren);
}

// Runs a type change to get its display command, alters that command or the node where the case
// asks for it, and then runs the display alone. The picture, the shown rows and a possible control
// command are checked after that.
TEST_F(SystemTypeTest, TheDisplayChangeShowsThePictureAndKeepsANonPlanetUnderItsController)
{
    struct Case {
        const char* name;
        // 0 leaves the system without owner and controller, and 3 is the neutral player; neither
        // is kept in control.
        int32_t controller;
        bool planet;
        std::vector<int32_t> keywords;
        int32_t systemType;
        std::string title;
        std::string picture;
        // The picture expected on the node, empty when none is to be set. The homeworld gets
        // "new_terra", which follows its title "New Terra" and not its picture "x".
        std::string shown;
        // Of the cases with a new card only the industrial planet shows no build points row.
        bool buildPointsShown;
        // Set for the nebula of player 2 alone, with or without a new card: it is no planet and
        // has a real player as controller.
        bool keptUnderControl;
        // What is altered between the type change and the display. The name of the last two lies
        // in the missing card and in a player number without a seat.
        enum { kAsBuilt, kNoSystemGivenAfter, kNoNewCard, kUnknownSeat } variant = kAsBuilt;
    };
    const Case cases[] = {
        // Without a picture file the new card's picture is the default one.
        {"a barren planet", 1, true, {}, VXCard::kBarrenSystem, "Dust", "Dust_World", "vex_hall", true, false},
        {"an industrial planet", 1, true, {}, VXCard::kIndustrialSystem, "Forge", "Forge", "vex_hall", false, false},
        {"a homeworld", 1, true, {VXCard::kHomeworldKeyword}, VXCard::kBarrenSystem, "New Terra", "x", "new_terra",
         true, false},
        {"a nebula of player 2", 2, false, {}, kNebula, "Haze", "haze", "vex_hall", true, true},
        {"a nebula of nobody", 0, false, {}, kNebula, "Haze", "haze", "vex_hall", true, false},
        {"a nebula of the neutral player", 3, false, {}, kNebula, "Haze", "haze", "vex_hall", true, false},
        // Giving no system keeps the one the change named.
        {"a barren planet given no system", 1, true, {}, VXCard::kBarrenSystem, "Dust", "Dust_World", "vex_hall", true,
         false, Case::kNoSystemGivenAfter},
        // Without its new card the board is told nothing, but the system stays
        // under its controller.
        {"a nebula of player 2 without its new card", 2, false, {}, kNebula, "Haze", "haze", "", false, true,
         Case::kNoNewCard},
        // A controller the game has no seat for keeps nobody in control.
        {"a nebula of a seat the game does not know", 0, false, {}, kNebula, "Haze", "haze", "vex_hall", true, false,
         Case::kUnknownSeat},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        VXCard* node = system(entry.controller, entry.planet, entry.systemType, entry.keywords);
        ASSERT_TRUE(change(node, kind(entry.systemType, entry.title, entry.picture)));
        // The command was queued by the change and is already held by the fixture, so it goes
        // through runKept and not through run, which is given new commands.
        auto* command = followUpsOf<VXCommandObject_ChangeSystemTypeDisplay>().front();
        if (entry.variant == Case::kNoSystemGivenAfter)
            command->setNode(nullptr);
        if (entry.variant == Case::kNoNewCard)
            command->setNewCardID(0);
        if (entry.variant == Case::kUnknownSeat) {
            // The property goes first, so that the card names no other controller beside seat 9.
            node->removeProperty(VXCard::kControllerKey);
            node->setPlayerID(9);
        }
        // Read before the display runs, since the run may replace the picture; the case without a
        // new card needs the old one for comparison.
        const std::string before = pictureOf(node);
        takeShown(mGame);
        ASSERT_TRUE(runKept(command));
        // No picture to show leaves the system's own.
        const std::string picture = entry.shown.empty() ? before : entry.shown;
        EXPECT_EQ(pictureOf(node), picture);
        ValueData kept;
        // Property 24066 must carry the same picture name, and must be absent when no picture was
        // set.
        ASSERT_EQ(node->getProperty(24066, kept), !entry.shown.empty());
        if (!entry.shown.empty()) {
            EXPECT_EQ(kept.getValueAsString(), entry.shown);
        }
        const auto shown = takeShownOf(mGame, {kSystemShownAction, kArtifactTechShownAction, kBuildPointsShownAction});
        std::vector<std::vector<int32_t>> expected;
        // The system row comes first, then the artifact tech with -1, and last the build points
        // where they are expected. Without a new card the list stays empty.
        if (entry.variant != Case::kNoNewCard) {
            expected = {{kSystemShownAction, node->getElementID(), entry.systemType, -1},
                        {kArtifactTechShownAction, node->getElementID(), -1}};
        }
        if (entry.buildPointsShown)
            expected.push_back({kBuildPointsShownAction, node->getElementID(), 0, 0});
        EXPECT_EQ(shown, expected);
        const auto control = followUpsOf<VXCommandObject_TakeControl>();
        // Stops the test on a wrong count, because the first control command is run next.
        ASSERT_EQ(control.size(), entry.keptUnderControl ? 1u : 0u);
        if (entry.keptUnderControl) {
            // The display only queues the control. The controller card is the old holder's again
            // once that follow-up has run.
            ASSERT_TRUE(runKept(control.front()));
            EXPECT_EQ(controllerCardOf(*node), holderID(entry.controller));
        }
    }
}

// A change needs a star system: both a null node and a lane are refused, by the type change as
// well as by its display, and no follow-up is queued.
TEST_F(SystemTypeTest, AMissingOrWrongSystemChangesNothing)
{
    VXCard* node = system(1, true);
    EXPECT_FALSE(change(nullptr, kind(VXCard::kBarrenSystem, "Dust", "dust")));
    EXPECT_FALSE(change(mLane, kind(VXCard::kBarrenSystem, "Dust", "dust")));
    EXPECT_TRUE(mFollowUps.empty());
    EXPECT_TRUE(holdsPoints(node));
    // The cast gives both entries the type of a card pointer; a bare nullptr beside the lane would
    // leave the list without one common type.
    for (VXCard* notASystem : {static_cast<VXCard*>(nullptr), mLane}) {
        auto* command = new VXCommandObject_ChangeSystemTypeDisplay(&mEnvironment);
        command->setNode(notASystem);
        EXPECT_FALSE(run(command));
    }
}
