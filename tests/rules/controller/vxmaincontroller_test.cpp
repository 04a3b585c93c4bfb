#include "controllerfixture.h"

#include "common/game/player.h"
#include "rules/game/vxfleet.h"

#include <algorithm>
#include <functional>

namespace {

// What the entry points are given: a node holding Ana's ship in a fleet of
// its own, and a voter card of Ana's that voted for 20002.
struct InputScene
{
    VXCard* node = nullptr;
    VXCard* ship = nullptr;
    VXCard* voter = nullptr;
    int32_t fleet = 0;
};

constexpr int32_t kVotedForKey = 20734;

bool contains(const std::vector<int32_t>& types, int32_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

class VXMainControllerInputTest : public ControllerTest
{
protected:
    InputScene buildScene(VXMainController& controller)
    {
        InputScene scene;
        scene.node = addCard(controller, 0, define(801, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}}));
        scene.ship = addCard(controller, 1, define(802, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}}),
                             scene.node);
        scene.fleet = controller.addEnittyToNewFleet(scene.ship, scene.node, 1, false);
        scene.voter = addCard(controller, 1, define(803, {}));
        scene.voter->setProperty(kVotedForKey, integerValue(20002));
        controller.deleteDisplayActions();
        return scene;
    }
};

// Every input entry point asks the seat with its kind and arguments: an
// accepting seat lets the input reach the match, is told of it and steps
// its script; a seat waiting for another kind or another first argument
// refuses it, and the match never sees it. Without a seat every input
// reaches the match. Input of the computer passes a seat that only guards
// the human's own input.
TEST_F(VXMainControllerInputTest, EveryEntryPointIsGatedByTheSeatWithItsKindAndArguments)
{
    using Call = std::function<bool(VXMainController&, const InputScene&, int32_t)>;
    using Arguments = std::function<Integers(const VXMainController&, const InputScene&)>;
    const struct
    {
        const char* name;
        int32_t kind;
        bool playerTest;
        Arguments arguments;
        Call call;
        // The record line of the match's own operation; null for the entry
        // points that only inform the seat.
        const char* record;
    } entries[] = {
        {"cardPlayed", 4, true, [](auto&, auto& s) { return Integers{{1, s.ship->getElementID()}}; },
         [](auto& c, auto& s, int32_t p) { return c.cardPlayed(p, s.ship->getElementID(), false, false); },
         "cardPlayed\t"},
        {"cardSelected", 5, true, [](auto&, auto& s) { return Integers{{1, s.ship->getElementID()}}; },
         [](auto& c, auto& s, int32_t p) { return c.cardSelected(p, s.ship->getElementID(), false, false); },
         nullptr},
        {"buttonPressed", 2, true, [](auto&, auto&) { return Integers{}; },
         [](auto& c, auto&, int32_t p) { return c.buttonPressed(p, 1, false); }, "buttonPressed\t"},
        {"buttonPressedWithText", 2, true, [](auto&, auto&) { return Integers{}; },
         [](auto& c, auto&, int32_t p) { return c.buttonPressedWithText(p, 1, "ready"); }, "buttonPressed\t"},
        {"dragStopped", 12, true, [](auto&, auto&) { return Integers{}; },
         [](auto& c, auto& s, int32_t p) { return c.dragStopped(p, s.ship->getElementID()); }, "dragStopped\t"},
        {"ditchCard", 13, false,
         [](auto& c, auto& s) { return Integers{{1, s.ship->getElementID()}, {2, c.getBlackHoleID()}}; },
         [](auto& c, auto& s, int32_t p) { return c.ditchCard(p, s.ship->getElementID(), false); }, "ditchCard\t"},
        {"changeProduction", 8, true,
         [](auto&, auto& s) { return Integers{{1, s.node->getElementID()}, {2, 20741}, {3, 2}}; },
         [](auto& c, auto& s, int32_t p) { return c.changeProduction(p, s.node->getElementID(), 20741, 2); },
         "changeProduction\t"},
        {"moveEntityToFleet", 7, true, [](auto&, auto& s) { return Integers{{1, s.ship->getElementID()}, {2, -1}}; },
         [](auto& c, auto& s, int32_t p) { return c.moveEntityToFleet(p, s.ship->getElementID(), -1); },
         "moveEntityToFleet\t"},
        {"setWaypointForFleet", 6, true,
         [](auto&, auto& s) { return Integers{{1, s.fleet}, {2, s.node->getElementID()}}; },
         [](auto& c, auto& s, int32_t p) { return c.setWaypointForFleet(p, s.fleet, s.node->getElementID()); },
         "setWaypointForFleet\t"},
        {"listItemSelected", 9, true, [](auto&, auto&) { return Integers{{1, 77}}; },
         [](auto& c, auto&, int32_t p) { return c.listItemSelected(p, 5, 77, true); }, "listItemSelected\t"},
        {"voterDrag", 10, true,
         [](auto&, auto& s) { return Integers{{1, s.voter->getElementID()}, {2, 20002}, {3, 20003}}; },
         [](auto& c, auto& s, int32_t p) { return c.voterDrag(p, 20003, s.voter->getElementID()); },
         "voterDrag\t"},
        {"actionPlayed", 11, true, [](auto&, auto&) { return Integers{}; },
         [](auto& c, auto& s, int32_t p) {
             return c.actionPlayed(p, s.ship->getElementID(), 9, s.node->getElementID(), false, false);
         },
         "actionPlayed\t"},
        {"playCardOnTarget", 13, false,
         [](auto&, auto& s) { return Integers{{1, s.ship->getElementID()}, {2, s.node->getElementID()}}; },
         [](auto& c, auto& s, int32_t) { return c.playCardOnTarget(s.ship->getElementID(), s.node->getElementID()); },
         "cardPlayed\t"},
        {"moveFleetToFleet", 7, true, [](auto&, auto& s) { return Integers{{1, s.fleet}, {2, -1}}; },
         [](auto& c, auto& s, int32_t p) { return c.moveFleetToFleet(p, s.fleet, -1); }, "moveEntityToFleet\t"},
        {"gatherFleet", 14, true, [](auto&, auto& s) { return Integers{{1, 1}, {2, s.node->getElementID()}}; },
         [](auto& c, auto& s, int32_t p) { return c.gatherFleet(p, 1, s.node->getElementID()); },
         "moveEntityToFleet\t"},
        {"infoButtonPressed", 1, false, [](auto&, auto&) { return Integers{}; },
         [](auto& c, auto&, int32_t) { return c.infoButtonPressed(); }, nullptr},
        {"elementExecuted", 3, false, [](auto&, auto& s) { return Integers{{1, s.node->getElementID()}}; },
         [](auto& c, auto& s, int32_t) { return c.elementExecuted(s.node->getElementID()); }, nullptr},
    };
    enum Seat { kNoSeat, kOtherKind, kOtherArgument, kAccepting };
    for (const auto& entry : entries) {
        for (const Seat seatKind : {kNoSeat, kOtherKind, kOtherArgument, kAccepting}) {
            for (const int32_t player : {1, 2}) {
                std::unique_ptr<VXMainController> controller = seatedController();
                const InputScene scene = buildScene(*controller);
                Integers arguments = entry.arguments(*controller, scene);
                // Kinds 1, 2, 11, 12 and 14 compare no argument.
                const bool compared = !arguments.empty() && entry.kind != 14;
                if (seatKind == kOtherArgument && !compared)
                    continue;
                SCOPED_TRACE(std::string(entry.name) + " seat " + std::to_string(seatKind) + " player "
                             + std::to_string(player));
                VXPlayerController* seat = nullptr;
                if (seatKind == kOtherArgument)
                    arguments.front().second += 1000;
                if (seatKind != kNoSeat)
                    seat = &giveSeat(*controller, seatKind == kOtherKind ? entry.kind % 14 + 1 : entry.kind,
                                     arguments);
                takeRecord();
                const bool result = entry.call(*controller, scene, player);

                const bool asked = seat && (player == 1 || !entry.playerTest);
                const bool refused = asked && seatKind != kAccepting;
                const bool informOnly = entry.record == nullptr;
                if (entry.record)
                    EXPECT_EQ(takeRecord().find(entry.record) != std::string::npos, !refused);
                if (informOnly && entry.kind != 5)
                    EXPECT_TRUE(result);
                else if (refused)
                    EXPECT_FALSE(result);
                else if (entry.kind == 5)
                    EXPECT_TRUE(result);
                const bool accepted = asked && seatKind == kAccepting;
                EXPECT_EQ(contains(takeShownTypes(*controller), VXPlayerController::kInputAcceptedAction), accepted);
                if (seat)
                    EXPECT_EQ(seat->getStep(), accepted ? 2 : 1);
            }
        }
    }
}
