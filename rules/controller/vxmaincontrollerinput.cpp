/*
 * Takes the human's inputs into the match. A typical method packs the input's integers under
 * numbered keys, offers them to the tutorial seat through gate, answers false when the seat
 * refuses, calls the VXGame version by its qualified name and ends with handleSynch, so that a
 * synch point the input marked is delivered before the caller goes on. The key numbers must agree
 * with those the seat compares for the same input kind. Compound inputs, such as moving a whole
 * fleet, are offered once and then call VXGame directly for each part.
 */
#include "rules/controller/vxmaincontroller.h"

#include "common/game/card.h"
#include "rules/controller/vxplayercontroller.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// What a voter card says it voted for.
constexpr int32_t kVotedForKey = 20734;
// Passed as the fleet ID of a gather's first move, before there is a fleet to join.
constexpr int32_t kNewFleet = -1;
constexpr int32_t kGatherMode = 1;

// Wraps plain integers as the values the seat compares: {{1, 12}, {2, 30}} becomes a map with 12
// under key 1 and 30 under key 2.
std::map<int32_t, ValueData> seatArguments(std::initializer_list<std::pair<int32_t, int32_t>> integers)
{
    std::map<int32_t, ValueData> arguments;
    for (const auto& [key, integer] : integers)
        arguments[key].setInteger(integer);
    return arguments;
}

} // namespace

// The seat

bool VXMainController::passesSeat(int32_t kind, const InputArguments& arguments, int32_t playerID, bool playerTest,
                                  bool& accepted)
{
    // The return value says whether the input may go on, accepted whether the seat took it.
    // Without a seat, or for another player, the input goes on with accepted false, and that keeps
    // callers from stepping a script that did not judge it.
    accepted = false;
    if (!mPlayerController || (playerTest && playerID != mPlayerController->getPlayerID()))
        return true;
    accepted = seatAccepts(kind, arguments);
    return accepted;
}

// The script steps here, before the caller hands the input to the game, so the next step's rules
// run on the state as it was before the input. An input that has to be handled first uses
// passesSeat instead, as buttonPressed does.
bool VXMainController::gate(int32_t kind, const InputArguments& arguments, int32_t playerID, bool playerTest)
{
    bool accepted = false;
    if (!passesSeat(kind, arguments, playerID, playerTest, accepted))
        return false;
    if (accepted)
        stepSeatScript();
    return true;
}

void VXMainController::informSeat(int32_t kind, const InputArguments& arguments)
{
    // The verdict is dropped: a refusal merely leaves the script at its step. The null test must
    // come first, since seatAccepts uses the seat unchecked.
    if (mPlayerController && seatAccepts(kind, arguments))
        stepSeatScript();
}

// The seat's check resolves script data and runs rules: it is guarded as
// the game's own inputs are, so that nothing it raises leaves the slot that
// handed the input in. An input whose check failed is refused.
bool VXMainController::seatAccepts(int32_t kind, const InputArguments& arguments)
{
    return runGuarded(false, [&](bool& accepted) { accepted = mPlayerController->checkInput(kind, arguments); });
}

void VXMainController::stepSeatScript()
{
    mPlayerController->stepScript();
}

// Input

bool VXMainController::cardPlayed(int32_t playerID, int32_t cardID, bool remote, bool selectSet)
{
    if (!gate(kCardPlayedInput, seatArguments({{1, cardID}}), playerID, true))
        return false;
    const bool result = VXGame::cardPlayed(playerID, cardID, remote, selectSet);
    handleSynch();
    return result;
}

bool VXMainController::cardSelected(int32_t playerID, int32_t cardID, bool remote, bool selectSet)
{
    // Card 0 is turned away before the seat sees it, so it cannot step a script that takes any
    // input.
    if (cardID == 0)
        return false;
    return gate(kCardSelectedInput, seatArguments({{1, cardID}}), playerID, true);
}

bool VXMainController::buttonPressed(int32_t playerID, int32_t buttonID, bool remote)
{
    bool accepted = false;
    // No arguments are passed: the seat judges a press by its kind alone, whichever button it was.
    if (!passesSeat(kButtonInput, {}, playerID, true, accepted))
        return false;
    const bool result = VXGame::buttonPressed(playerID, buttonID, remote);
    handleSynch();
    // Stepped after the synch, so the next step's rules see the state the press led to. accepted
    // is true only when a seat judged the press.
    if (accepted)
        stepSeatScript();
    return result;
}

bool VXMainController::buttonPressedWithText(int32_t playerID, int32_t buttonID, const std::string& text)
{
    return buttonPressed(playerID, buttonID, false);
}

bool VXMainController::dragStopped(int32_t playerID, int32_t cardID)
{
    if (!gate(kDragStoppedInput, {}, playerID, true))
        return false;
    const bool result = VXGame::dragStopped(playerID, cardID);
    handleSynch();
    return result;
}

bool VXMainController::ditchCard(int32_t playerID, int32_t cardID, bool remote)
{
    // To the script, ditching is playing the card on the black hole, so a step waiting for
    // kPlayOnTargetInput with the black hole as its second argument is met by this too. The player
    // test is off: the seat judges the ditch whoever makes it.
    if (!gate(kPlayOnTargetInput, seatArguments({{1, cardID}, {2, getBlackHoleID()}}), playerID, false))
        return false;
    const bool result = VXGame::ditchCard(playerID, cardID, remote);
    handleSynch();
    return result;
}

bool VXMainController::changeProduction(int32_t playerID, int32_t cardID, int32_t type, int32_t number)
{
    if (!gate(kProductionInput, seatArguments({{1, cardID}, {2, type}, {3, number}}), playerID, true))
        return false;
    const bool result = VXGame::changeProduction(playerID, cardID, type, number);
    handleSynch();
    return result;
}

bool VXMainController::moveEntityToFleet(int32_t playerID, int32_t cardID, int32_t fleetID)
{
    if (!gate(kMoveToFleetInput, seatArguments({{1, cardID}, {2, fleetID}}), playerID, true))
        return false;
    const bool result = VXGame::moveEntityToFleet(playerID, cardID, fleetID);
    handleSynch();
    return result;
}

bool VXMainController::setWaypointForFleet(int32_t playerID, int32_t fleetID, int32_t waypointID)
{
    if (!gate(kWaypointInput, seatArguments({{1, fleetID}, {2, waypointID}}), playerID, true))
        return false;
    const bool result = VXGame::setWaypointForFleet(playerID, fleetID, waypointID);
    handleSynch();
    return result;
}

bool VXMainController::listItemSelected(int32_t playerID, int32_t listID, int32_t item, bool localInput)
{
    // Only the item is offered; the script cannot tell lists apart by listID.
    if (!gate(kListItemInput, seatArguments({{1, item}}), playerID, true))
        return false;
    const bool result = VXGame::listItemSelected(playerID, listID, item, localInput);
    handleSynch();
    return result;
}

bool VXMainController::receiveList(const std::vector<std::string>& picks)
{
    const bool result = VXGame::receiveList(picks);
    handleSynch();
    return result;
}

bool VXMainController::voterDrag(int32_t playerID, int32_t category, int32_t entityID)
{
    InputArguments arguments = seatArguments({{1, entityID}, {3, category}});
    // Key 2 is filled only when the element is a VXCard. Without it, a script waiting for a voter
    // drag refuses the input, because that kind compares keys 1, 2 and 3.
    if (const auto* voter = dynamic_cast<const VXCard*>(getPlayElement(entityID))) {
        ValueData votedFor;
        voter->getProperty(kVotedForKey, votedFor);
        votedFor.ensureInteger(0);
        arguments.emplace(2, votedFor);
    }
    if (!gate(kVoterDragInput, arguments, playerID, true))
        return false;
    const bool result = VXGame::voterDrag(playerID, category, entityID);
    handleSynch();
    return result;
}

bool VXMainController::actionPlayed(int32_t playerID, int32_t cardID, int32_t actionID, int32_t originCardID,
                                    bool remote, bool selectSet)
{
    if (!gate(kActionPlayedInput, {}, playerID, true))
        return false;
    const bool result = VXGame::actionPlayed(playerID, cardID, actionID, originCardID, remote, selectSet);
    handleSynch();
    return result;
}

bool VXMainController::playCardOnTarget(int32_t cardID, int32_t targetID)
{
    // The seat judges card and target as one input. The two VXGame calls below bypass this class's
    // overrides, so the script does not also see a card played and a card selected.
    if (!gate(kPlayOnTargetInput, seatArguments({{1, cardID}, {2, targetID}}), getMyPlayerID(), false))
        return false;
    VXGame::cardPlayed(getMyPlayerID(), cardID, false, false);
    // Delivers what playing the card left pending before the target is selected.
    handleSynch();
    const bool result = VXGame::cardSelected(getMyPlayerID(), targetID, false, false);
    handleSynch();
    return result;
}

bool VXMainController::chooseTarget(int32_t targetID)
{
    // This class's cardSelected only asks the seat and steps the script; the match takes the
    // selection from the VXGame call below. A target of 0 ends here with false.
    if (!cardSelected(getMyPlayerID(), targetID, false, false))
        return false;
    const bool result = VXGame::cardSelected(getMyPlayerID(), targetID, false, false);
    handleSynch();
    return result;
}

bool VXMainController::moveFleetToFleet(int32_t playerID, int32_t fleetID, int32_t targetFleetID)
{
    if (!gate(kMoveToFleetInput, seatArguments({{1, fleetID}, {2, targetFleetID}}), playerID, true))
        return false;
    const auto* fleet = dynamic_cast<const VXFleet*>(getPlayElement(fleetID));
    if (!fleet)
        return false;
    // The IDs are copied out first because each move changes the membership being walked. An empty
    // fleet leaves the result false.
    std::vector<int32_t> members;
    fleet->getEntityIDs(members);
    bool result = false;
    for (const int32_t member : members) {
        result = VXGame::moveEntityToFleet(playerID, member, targetFleetID);
        handleSynch();
    }
    return result;
}

bool VXMainController::gatherFleet(int32_t playerID, int32_t mode, int32_t locationID)
{
    if (!gate(kGatherFleetInput, seatArguments({{1, mode}, {2, locationID}}), playerID, true))
        return false;
    if (mode != kGatherMode)
        return false;
    auto* location = dynamic_cast<VXCard*>(getPlayElement(locationID));
    if (!location)
        return false;
    // The cards are collected before the first move, so units leaving for the new fleet do not
    // disturb the walk.
    CardList cards;
    location->collectAllCards(cards);
    bool result = false;
    int32_t fleetID = kNewFleet;
    for (Card* card : cards) {
        auto* unit = dynamic_cast<VXCard*>(card);
        // Skips cards that are not VXCards, are controlled by another player, are not entities or
        // are stationary. Control is tested against the local player, not against playerID.
        if (!unit || unit->getControllerPlayerID() != getMyPlayerID() || !unit->isCardType(VXCard::kEntityType)
            || unit->hasKeyword(VXCard::kStationaryKeyword))
            continue;
        result = VXGame::moveEntityToFleet(playerID, unit->getElementID(), fleetID);
        handleSynch();
        // The first unit moves to -1 and its fleet property then names the fleet for the rest.
        // With units 12 and 15, 12 moves to -1, and if its property then reads 40, 15 moves to 40.
        // It is read after the synch, once the move's pending work is delivered.
        if (fleetID == kNewFleet)
            fleetID = unit->getIntegerProperty(VXCard::kFleetKey);
    }
    return result;
}

bool VXMainController::infoButtonPressed()
{
    informSeat(kInfoButtonInput, {});
    return true;
}

bool VXMainController::elementExecuted(int32_t elementID)
{
    informSeat(kElementExecutedInput, seatArguments({{1, elementID}}));
    return true;
}
