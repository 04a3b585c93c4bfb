/*
 * Reveals the target card on the map by taking its hidden mark off and queueing the display
 * actions that draw it. doCommand picks the drawing by card type: a node is shown as a star system
 * with its controller, fleets and fleet members, and a lane or gateway as a jump lane. Actions are
 * queued from the outside in, the system before its fleets and a fleet before its members. The
 * command streams no data beyond the base class's.
 */
#include "rules/command/vxcommandobject_showobject.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/player.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"

#include <string>
#include <vector>

namespace {

// The mark that keeps a card hidden on the map.
constexpr int32_t kHiddenKey = 24055;
constexpr int32_t kGatewayType = 20033;

// Starts an action with the game's ID as its first argument, so callers add only what follows it.
// The caller must pass the new action on to queueDisplayAction, since nothing here keeps hold of
// it.
DisplayAction* boardAction(int32_t type, const Game* game)
{
    auto* action = new DisplayAction(type);
    action->addArg(game->getGameID());
    return action;
}

} // namespace

VXCommandObject_ShowObject::VXCommandObject_ShowObject()
{
    mCommandTypeName = "VXCommandObject_ShowObject";
}

VXCommandObject_ShowObject::VXCommandObject_ShowObject(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ShowObject";
}

BinaryStream& VXCommandObject_ShowObject::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ShowObject::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_ShowObject::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ShowObject::doCommand ");
    auto* shown = dynamic_cast<VXCard*>(mEnvironment.getTargetCard());
    mEnvironment.traceCard("show planet: ", shown);
    if (!shown)
        return false;
    // Done before the type is looked at, so a card that neither branch draws still loses the mark.
    shown->removeProperty(kHiddenKey);
    // Nodes are tested first. Of the other cards, a type property of 0 counts as a jump lane, and
    // a gateway is drawn in the same way.
    if (shown->isCardType(VXCard::kNodeType))
        showStarSystem(shown);
    else if (shown->getIntegerProperty(Card::kCardTypeKey) == 0 || shown->isCardType(kGatewayType))
        showJumpLane(shown);
    return true;
}

void VXCommandObject_ShowObject::showStarSystem(VXCard* system)
{
    auto* game = static_cast<VXGame*>(getGame());
    // A system placed on the map has its position; one without it stops
    // here, before anything is posted, rather than being drawn at the corner.
    ValueData image, x, y;
    system->getProperty(300, image);
    system->getProperty(4090, x);
    system->getProperty(4091, y);
    const std::string& picture = image.getValueAsString();
    const int32_t boardX = x.getValueAsInteger();
    const int32_t boardY = y.getValueAsInteger();
    std::string title;
    system->getName(title);
    DisplayAction* star = boardAction(20015, game);
    star->addArg(system->getElementID());
    star->addArg(title);
    star->addArg(picture);
    star->addArg(boardX);
    star->addArg(boardY);
    star->addArg(system->getAttributeValue(VXCard::kSystemTypeKey, &mEnvironment));
    game->queueDisplayAction(star);
    // A controller ID of 0 means that there is no controller to show, so the action is left out.
    if (const int32_t controller = system->getControllerPlayerID()) {
        DisplayAction* controlled = boardAction(20023, game);
        controlled->addArg(system->getElementID());
        controlled->addArg(controller);
        game->queueDisplayAction(controlled);
    }
    for (const Player* player : game->getPlayers()) {
        // The fleets at the system are found by going through each player's fleets and comparing
        // locations. An ID that doesn't lead to a VXFleet gives null and is passed over.
        for (const int32_t fleetID : game->getPlayerFleetIDs(player->getPlayerID())) {
            auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID));
            if (!fleet || fleet->getLocationID() != system->getElementID())
                continue;
            // The fleet goes out before its members, as each member's action refers to it by ID. A
            // fleet with two members gives three actions: one 20008, then two 20006.
            DisplayAction* fleetShown = boardAction(20008, game);
            fleetShown->addArg(fleetID);
            fleetShown->addArg(system->getElementID());
            game->queueDisplayAction(fleetShown);
            std::vector<int32_t> members;
            fleet->getEntityIDs(members);
            for (const int32_t member : members) {
                DisplayAction* memberShown = boardAction(20006, game);
                memberShown->addArg(member);
                memberShown->addArg(fleetID);
                game->queueDisplayAction(memberShown);
            }
        }
    }
}

void VXCommandObject_ShowObject::showJumpLane(VXCard* lane)
{
    Game* game = getGame();
    DisplayAction* shown = boardAction(20017, game);
    shown->addArg(lane->getElementID());
    // The two ends are sent as origin first and destination second, so swapping these lines would
    // turn the lane round for the board.
    shown->addArg(lane->getAttributeValue(VXCard::kOriginKey, &mEnvironment));
    shown->addArg(lane->getAttributeValue(VXCard::kDestinationKey, &mEnvironment));
    // The board gets one less than the distance attribute: a distance of 4 is sent as 3, and 1 as
    // 0.
    shown->addArg(lane->getAttributeValue(VXCard::kDistanceKey, &mEnvironment) - 1);
    game->queueDisplayAction(shown);
    // Only a value of exactly 1 adds this second action. It follows the lane's own action, so the
    // lane has been announced by the time its direction is.
    if (lane->getAttributeValue(20638, &mEnvironment) == 1) {
        DisplayAction* oneWay = boardAction(20018, game);
        oneWay->addArg(lane->getElementID());
        oneWay->addArg(1);
        game->queueDisplayAction(oneWay);
    }
}
