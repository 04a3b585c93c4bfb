/*
 * Drives a main controller through its public calls and checks what reaches the match, the seat's
 * script, the account and the log. The input tests build a controller, may give it a scripted seat
 * with giveSeat(), make one call and then read its traces: the return value, the text record of
 * the match's operations, the display actions shown and the seat's step. Reading the record
 * empties it, so a test discards it just before the call it judges. The later tests cover synch
 * points raised during a synch, campaign progress at the end of a game, and the rules run at its
 * start.
 */
#include "controllerfixture.h"
#include "testsupport/assertions.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/game/player.h"
#include "common/networking/networkcommand.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/game/vxfleet.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

// What the entry points are given: a node holding Ana's ship in a fleet of
// its own, and a voter card of Ana's that voted for 20002.
struct InputScene
{
    // The cards belong to the controller given to buildScene(), so each new controller needs a
    // scene of its own.
    VXCard* node = nullptr;
    VXCard* ship = nullptr;
    VXCard* voter = nullptr;
    int32_t fleet = 0;
};

// A voter drag is put to the seat with the category the voter leaves as argument 2 and the new one
// as argument 3. The first of these comes from this property, hence the 20002 in the voterDrag
// row.
constexpr int32_t kVotedForKey = 20734;

bool contains(const std::vector<int32_t>& types, int32_t type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

class VXMainControllerInputTest : public ControllerTest
{
protected:
    // Setting up the cards and the fleet may queue display actions. They are deleted at the end so
    // that takeShownTypes() later reports those of the tested call alone. The operation record is
    // not cleared here; the tests do that themselves with takeRecord().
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
    // One row per entry point. Adding an entry point to the controller means adding a row here,
    // with the kind and the numbered arguments its gate passes to the seat.
    const struct
    {
        const char* name;
        // A kind names a sort of input, not one entry point: both button calls are 2, ditchCard
        // and playCardOnTarget are 13, and the moves of a single unit and of a whole fleet are
        // both 7.
        int32_t kind;
        // True where the seat is asked about player 1's input alone, so that player 2 passes it.
        // False where the seat is asked whoever acts, which includes the calls that take no
        // player.
        bool playerTest;
        // A function and not a fixed list, because the element and fleet IDs are known only once
        // the scene of that round exists.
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
    // The trace message prints these as numbers: 0 for no seat, 1 for another kind, 2 for another
    // argument and 3 for an accepting seat.
    enum Seat { kNoSeat, kOtherKind, kOtherArgument, kAccepting };
    for (const auto& entry : entries) {
        for (const Seat seatKind : {kNoSeat, kOtherKind, kOtherArgument, kAccepting}) {
            for (const int32_t player : {1, 2}) {
                // Every combination gets a fresh controller, since an accepted input changes the
                // match and moves the seat's script on.
                std::unique_ptr<VXMainController> controller = seatedController();
                const InputScene scene = buildScene(*controller);
                Integers arguments = entry.arguments(*controller, scene);
                // Kinds 1, 2, 11, 12 and 14 compare no argument.
                const bool compared = !arguments.empty() && entry.kind != 14;
                // An empty list has no front() to change, and where the seat compares nothing, a
                // changed argument would not make it refuse.
                if (seatKind == kOtherArgument && !compared)
                    continue;
                SCOPED_TRACE(std::string(entry.name) + " seat " + std::to_string(seatKind) + " player "
                             + std::to_string(player));
                VXPlayerController* seat = nullptr;
                // Only the value of the first argument is shifted; its number and the arguments
                // after it stay right, so the refusal must come from that one comparison.
                if (seatKind == kOtherArgument)
                    arguments.front().second += 1000;
                // Gives the next kind and wraps round, 13 to 14 and 14 to 1, so it always differs
                // from the entry's own and stays within 1 to 14. Kind 0 would be no use here: a
                // seat waiting for 0 lets a selection through, as the next test shows.
                if (seatKind != kNoSeat)
                    seat = &giveSeat(*controller, seatKind == kOtherKind ? entry.kind % 14 + 1 : entry.kind,
                                     arguments);
                // Throws away what building the scene may have recorded; otherwise one of those
                // lines could be taken for the call's own.
                takeRecord();
                const bool result = entry.call(*controller, scene, player);

                // Player 2 stands for the computer. Its input goes past the seat where playerTest
                // is set, so even a seat waiting for something else must not stop it.
                const bool asked = seat && (player == 1 || !entry.playerTest);
                const bool refused = asked && seatKind != kAccepting;
                const bool informOnly = entry.record == nullptr;
                if (entry.record) {
                    // The match's line must be there exactly when the input was not refused. That
                    // covers the rounds without a seat and those where the seat was not asked.
                    EXPECT_EQ(takeRecord().find(entry.record) != std::string::npos, !refused);
                }
                // The two informing calls of kinds 1 and 3 return true even when the seat was
                // waiting for something else, while cardSelected, kind 5, passes the refusal on.
                // For an entry with a record line that gets through, the result is not checked,
                // because it is then the match's own answer.
                if (informOnly && entry.kind != 5) {
                    EXPECT_TRUE(result);
                } else if (refused) {
                    EXPECT_FALSE(result);
                } else if (entry.kind == 5) {
                    EXPECT_TRUE(result);
                }
                const bool accepted = asked && seatKind == kAccepting;
                EXPECT_EQ(contains(takeShownTypes(*controller), VXPlayerController::kInputAcceptedAction), accepted);
                // The script starts at step 1. An input that was refused, or that the seat was not
                // asked about, must leave it there.
                if (seat) {
                    EXPECT_EQ(seat->getStep(), accepted ? 2 : 1);
                }
            }
        }
    }
}

TEST_F(VXMainControllerInputTest, ASelectionOfNoCardIsRefusedAndOtherwiseOnlyTheSeatIsAsked)
{
    for (const bool withSeat : {false, true}) {
        SCOPED_TRACE(withSeat);
        std::unique_ptr<VXMainController> controller = seatedController();
        const InputScene scene = buildScene(*controller);
        // Kind 0 without arguments makes a seat that accepts the selection of the ship.
        if (withSeat)
            giveSeat(*controller, 0, {});
        takeRecord();
        // Element ID 0 means no card. With or without a seat the call fails, and it must not count
        // as an accepted input: the check at the end expects one display action for both calls
        // together.
        EXPECT_FALSE(controller->cardSelected(1, 0, false, false));
        EXPECT_TRUE(controller->cardSelected(1, scene.ship->getElementID(), false, false));
        // A selection is no operation of the match, so nothing is recorded even when it is
        // accepted.
        EXPECT_EQ(takeRecord(), "");
        EXPECT_EQ(takeShownTypes(*controller).size(), withSeat ? 1u : 0u);
    }
}

// A crafted tutorial script waits for a card selection but names no card:
// the selection is a mismatch, and nothing thrown leaves the entry point (a
// Qt slot's call).
TEST_F(VXMainControllerInputTest, AScriptWaitWithoutItsArgumentRefusesWithoutThrowing)
{
    std::unique_ptr<VXMainController> controller = seatedController();
    const InputScene scene = buildScene(*controller);
    // The kind matches, so the seat goes on to compare argument 1, which this script does not
    // hold. The missing entry has to count as a difference.
    giveSeat(*controller, VXMainController::kCardSelectedInput, {});
    // Starts as true so that a call that throws before assigning fails the second check as well.
    bool accepted = true;
    EXPECT_EQ(catchException([&] { accepted = controller->cardSelected(1, scene.ship->getElementID(), false, false); }),
              nullptr);
    EXPECT_FALSE(accepted);
}

// Gathering moves the local player's units at the location, the location's
// own contents depth first, into the fleet the first of them opens; a
// stationary unit, another player's unit and a card that is no unit stay.
// Another mode, or a location without a movable unit of his, moves
// nothing.
TEST_F(VXMainControllerInputTest, GatheringMovesOnlyTheLocalPlayersMovableUnitsIntoOneFleet)
{
    // Defined once before the loop. Cards name their definition by number, so the controller of
    // each case can use the same ones.
    const int32_t shipType = define(802, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)}});
    // A ship like the first type, so the keyword alone decides that it stays.
    const int32_t stationaryType = define(804, {{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                {Card::kKeywordsKey, integerListValue({VXCard::kStationaryKeyword})}});
    const int32_t nodeType = define(801, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
    const int32_t plainType = define(805, {});
    const struct
    {
        const char* name;
        // 1 is the mode that gathers. The last row has a ship that could move and differs by its
        // mode of 0 alone.
        int32_t mode;
        // The cards at the location: owner and definition.
        std::vector<std::pair<int32_t, int32_t>> cards;
        // Indices of the cards moved, in order.
        std::vector<size_t> moved;
    } cases[] = {
        {"two ships", 1, {{1, shipType}, {1, shipType}}, {0, 1}},
        {"stationary and foreign units stay", 1,
         {{1, stationaryType}, {1, shipType}, {2, shipType}, {1, plainType}, {1, shipType}}, {1, 4}},
        {"no movable unit", 1, {{1, stationaryType}, {2, shipType}}, {}},
        {"another mode", 0, {{1, shipType}}, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::unique_ptr<VXMainController> controller = seatedController();
        VXCard* location = addCard(*controller, 0, nodeType);
        std::vector<VXCard*> cards;
        for (const auto& [owner, type] : testCase.cards)
            cards.push_back(addCard(*controller, owner, type, location));
        // This seat waits for a gathering and names no arguments, so it accepts the call in every
        // case.
        VXPlayerController& seat = giveSeat(*controller, 14, {});
        const size_t fleetsBefore = controller->getPlayerFleetIDs(1).size();
        takeRecord();
        const bool result = controller->gatherFleet(1, testCase.mode, location->getElementID());
        // The seat is asked before the gathering is tried, so its script moves on even in the
        // cases where nothing can be moved and the call returns false.
        EXPECT_EQ(seat.getStep(), 2);
        std::string expected;
        for (size_t index = 0; index < testCase.moved.size(); ++index) {
            // The first move carries -1, which opens a new fleet; the later ones carry the ID of
            // that fleet, read from the first card after the call. Two ships therefore give one
            // line ending in -1 and one ending in the new fleet's ID.
            const int32_t fleet = index == 0 ? -1 : cards[testCase.moved.front()]->getIntegerProperty(VXCard::kFleetKey);
            expected += "moveEntityToFleet\t1\t" + std::to_string(cards[testCase.moved[index]]->getElementID()) + "\t"
                        + std::to_string(fleet) + "\n";
        }
        std::string moves;
        std::istringstream record(takeRecord());
        for (std::string line; std::getline(record, line);) {
            // Other operations in the record are passed over. With position 0, rfind() matches at
            // the start of the line alone, and joining the lines keeps both their order and their
            // number under test.
            if (line.rfind("moveEntityToFleet", 0) == 0)
                moves += line + "\n";
        }
        EXPECT_EQ(moves, expected);
        if (testCase.moved.empty()) {
            EXPECT_FALSE(result);
            // A gathering that finds nothing to move must not leave an empty new fleet behind.
            EXPECT_EQ(controller->getPlayerFleetIDs(1).size(), fleetsBefore);
        }
    }
}

namespace {

// Takes synch points; the first one it takes marks another as pending.
class ChainedSynchState : public StateMachineState
{
public:
    ChainedSynchState(StateMachine* machine, VXMainController& controller)
        : StateMachineState(machine), mController(controller)
    {
    }
    // The call is recorded before the count is looked at, so a size of 1 means the first point.
    // Raising a point on every call would keep handleSynch() going round without end.
    bool synchPointReached(int32_t playerID) override
    {
        mSynched.push_back(playerID);
        if (mSynched.size() == 1)
            mController.setSynchPending(true);
        return true;
    }
    VXMainController& mController;
    std::vector<int32_t> mSynched;
};

} // namespace

TEST_F(ControllerTest, OneSynchCompletesEveryPointRaisedWhileItRuns)
{
    std::unique_ptr<VXMainController> controller = seatedController();
    StateMachine* machine = controller->getCurrentTurn()->getCurrentStateMachine();
    auto* state = new ChainedSynchState(machine, *controller);
    machine->pushState(state);
    // With no point pending, handleSynch() must not reach the state at all.
    controller->handleSynch();
    EXPECT_TRUE(state->mSynched.empty());
    controller->setSynchPending(true);
    // The first pass records player 0 and raises another point; the same call takes that one too
    // and records 0 again. The list then has two entries, nothing more is raised, and the pending
    // flag ends up false.
    controller->handleSynch();
    EXPECT_EQ(state->mSynched, (std::vector<int32_t>{0, 0}));
    EXPECT_FALSE(controller->isSynchPending());
    // The state is read up to here, so the machine is cleared last.
    machine->clearStates();
}

// A win of a campaign scenario raises the progress on the account and in
// the setting its key names; progress never goes down, and neither a loss
// nor a draw nor a game outside a campaign records any. Without an account
// only the setting changes.
TEST_F(ControllerTest, ACampaignWinRaisesTheProgressAndNothingElseDoes)
{
    constexpr int32_t kAccountID = 4242;
    constexpr int32_t kCoalitionKey = 24075;
    constexpr int32_t kRebelKey = VXMainController::kRebelProgressKey;
    const struct
    {
        const char* name;
        bool loggedIn;
        // 0 stands for a game outside a campaign.
        int32_t key;
        // The result of account -1000; 0 leaves it out.
        int32_t result;
        // The scenario is worth 3 in every row. With an account, a win counts only if both the
        // account and the setting are below that: account 1 with setting 5 changes neither, and
        // account 3 with setting 0 leaves the setting at 0. Without one, the setting alone
        // decides, and 2 becomes 3.
        int32_t accountBefore;
        int32_t settingBefore;
        int32_t accountAfter;
        int32_t settingAfter;
        // A command goes out exactly in the rows where the account's progress rises.
        bool sent;
    } cases[] = {
        {"rebel win", true, kRebelKey, 1, 1, 0, 3, 3, true},
        {"coalition win", true, kCoalitionKey, 1, 0, 2, 3, 3, true},
        {"account already there", true, kRebelKey, 1, 3, 0, 3, 0, false},
        {"setting already beyond", true, kRebelKey, 1, 1, 5, 1, 5, false},
        {"loss", true, kRebelKey, -1, 1, 1, 1, 1, false},
        {"draw", true, kRebelKey, 0, 1, 1, 1, 1, false},
        {"no campaign", true, 0, 1, 1, 1, 1, 1, false},
        {"no account", false, kRebelKey, 1, 0, 2, 0, 3, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A key of 0 falls to the coalition pair, so the row without a campaign still has a
        // progress to watch, which must stay at 1.
        const int32_t settingKey = testCase.key == kRebelKey ? kRebelKey : kCoalitionKey;
        const QString setting = settingKey == kRebelKey ? "/account_rebel" : "/account_coalition";
        HVSettings::setAccountID(kAccountID);
        mSettings.settings().writeAccountEntry(setting, static_cast<int>(testCase.settingBefore));
        // Later rows get the same account back from the registry, so its progress is written
        // afresh each time; otherwise the 3 of an earlier win would carry over.
        Account* account = AccountRegistry::instance()->findOrCreate(kAccountID);
        account->setProperty(settingKey, integerValue(testCase.accountBefore));
        if (testCase.loggedIn)
            ClientApplication::instance()->setCurrentAccount(kAccountID);
        else
            ClientApplication::instance()->clearCurrentAccount();
        std::vector<std::string> sent;
        // Set after the login, so that commands are counted from the making of the controller
        // onwards.
        ClientApplication::instance()->setCommandObserver(
            [&sent](const NetworkCommand& command) { sent.push_back(command.getClassName()); });

        std::unique_ptr<VXMainController> controller = seatedController();
        controller->setCampaignProgressKey(testCase.key);
        controller->setCampaignProgressValue(3);
        if (testCase.result != 0)
            controller->setWinMapEntry(VXMainController::kHumanAccountID, testCase.result);
        // The key, the value and the win map are used by this call, so they have to be in place
        // before it.
        controller->setGameOver();

        EXPECT_TRUE(controller->isGameOver());
        ValueData stored;
        ASSERT_TRUE(account->getSortValue(settingKey, stored));
        EXPECT_EQ(stored.getValueAsInteger(), testCase.accountAfter);
        // The default of -1 lets a missing entry show up as such instead of passing for a progress
        // of 0.
        EXPECT_EQ(mSettings.settings().readAccountNumEntry(setting, -1), testCase.settingAfter);
        EXPECT_EQ(sent, testCase.sent ? std::vector<std::string>{"AccountCommand_SetPreferences"}
                                      : std::vector<std::string>{});
        // The observer refers to this round's list, which ends with the loop body, so it is taken
        // out first. The login lives in the shared application object and would otherwise reach
        // into the next test.
        ClientApplication::instance()->setCommandObserver({});
        ClientApplication::instance()->clearCurrentAccount();
    }
}

// The scenario's rules 1, 2, ... run as the neutral player, from his holder
// card, until a number has no rule; a rule that fails is logged with its
// number, and its commands are collected like every other rule's.
TEST_F(ControllerTest, TheStartOfGameRulesRunInOrderAndAFailingOneIsLogged)
{
    std::unique_ptr<VXMainController> controller = seatedController();
    CommandObjectList none;
    // Before a scenario is loaded there are no rules to look for, and the call must simply add
    // nothing.
    controller->doStartOfGameInit(none);
    EXPECT_TRUE(none.empty());

    controller->loadTutorialDB("opening");
    std::vector<int32_t> ran;
    std::vector<const Player*> players;
    std::vector<const Card*> origins;
    // Makes a rule body that notes its number, player and origin card and then adds one command.
    // The number is captured by copy because the parameter is gone by the time the rule runs; the
    // lists are captured by reference and outlive the run.
    const auto rule = [&](int32_t number) {
        return [&, number](EvaluationEnvironment* environment) {
            ran.push_back(number);
            players.push_back(environment->getPlayer());
            origins.push_back(environment->getOriginCard());
            environment->addCommandObject(new VXCommandObject_WaitFor(waitValue(number, {}), environment));
        };
    };
    // The false makes this rule report failure after its body has run. Its command is already
    // added by then, and rule 2 must still follow.
    addRuleSet(*controller->getTutorialDB(), 1, rule(1), false);
    addRuleSet(*controller->getTutorialDB(), 2, rule(2));
    // There is no rule 3, so the search stops there and this one must not run, although it exists.
    addRuleSet(*controller->getTutorialDB(), 4, rule(4));
    CommandObjectList commands;
    controller->doStartOfGameInit(commands);
    EXPECT_EQ(ran, (std::vector<int32_t>{1, 2}));
    // One command from each rule that ran, the failed one included.
    EXPECT_EQ(commands.size(), 2u);
    const Player* neutral = controller->getNeutralPlayer();
    EXPECT_EQ(players, (std::vector<const Player*>{neutral, neutral}));
    EXPECT_EQ(origins, (std::vector<const Card*>{neutral->getHolderCard(), neutral->getHolderCard()}));
    // Nothing executes the collected commands in this test, so it frees them itself.
    for (CommandObject* command : commands)
        delete command;
    const std::string errors = mLogs.read("hv_error.log");
    EXPECT_NE(errors.find("Failed evaluation for rule in doStartOfGameInit 1"), std::string::npos) << errors;
    // The rule that succeeded must leave no line in the log.
    EXPECT_EQ(errors.find("doStartOfGameInit 2"), std::string::npos) << errors;
}
