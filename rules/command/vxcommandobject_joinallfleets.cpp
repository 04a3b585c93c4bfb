/*
 * Gathers the fleets that one player has at one node into a single fleet. The node comes from the
 * environment's target and the player from its second target; both are checked before the game is
 * touched. The player's fleet IDs are then narrowed to the fleets located at the node, and the
 * members of the later ones are moved one by one into the first. The stream methods add nothing to
 * the base data, since the environment supplies the inputs.
 */
#include "rules/command/vxcommandobject_joinallfleets.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"

VXCommandObject_JoinAllFleets::VXCommandObject_JoinAllFleets()
{
    mCommandTypeName = "VXCommandObject_JoinAllFleets";
}

VXCommandObject_JoinAllFleets::VXCommandObject_JoinAllFleets(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_JoinAllFleets";
}

BinaryStream& VXCommandObject_JoinAllFleets::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_JoinAllFleets::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reads the parts in the order convertComponentToData wrote them; the version is not used
    // after the header.
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_JoinAllFleets::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_JoinAllFleets::doCommand ");
    Card* node = mEnvironment.getTargetCard();
    Card* playerCard = mEnvironment.getTarget2Card();
    // The order matters: both null tests come first, so the type checks further down the chain
    // never dereference a missing card. The first test that fails supplies the message.
    const char* refusal = !node                                ? "Couldn't get target."
                          : !playerCard                        ? "Couldn't get target2."
                          : !node->isCardType(VXCard::kNodeType) ? "target wasn't node."
                          : !playerCard->isPlayerCard()          ? "target2 wasn't player."
                                                                 : nullptr;
    if (refusal) {
        mEnvironment.trace("%s", refusal);
        return false;
    }
    auto* game = static_cast<VXGame*>(getGame());
    const std::vector<int32_t> fleetIDs = game->getPlayerFleetIDs(playerCard->getPlayerID());
    if (fleetIDs.empty()) {
        mEnvironment.trace("Couldn't get a fleet");
        return false;
    }
    std::vector<VXFleet*> atNode;
    for (int32_t fleetID : fleetIDs) {
        // IDs that do not resolve to a fleet are skipped, as are fleets located elsewhere.
        auto* fleet = dynamic_cast<VXFleet*>(game->getPlayElement(fleetID));
        if (fleet && fleet->getLocationID() == node->getElementID())
            atNode.push_back(fleet);
    }
    if (atNode.empty()) {
        mEnvironment.trace("Couldn't get a fleet at location.");
        return false;
    }
    // The first fleet in the order of the player's ID list survives. With fleets A, B and C at the
    // node, B's members and then C's move into A. With one fleet the loop does not run and the
    // command still succeeds.
    VXFleet* keeper = atNode.front();
    for (size_t index = 1; index < atNode.size(); ++index) {
        // The last member's removal deletes the fleet: its members are read first.
        std::vector<int32_t> memberIDs;
        atNode[index]->getEntityIDs(memberIDs);
        for (int32_t memberID : memberIDs) {
            if (VXCard* member = gameCardOf(game, memberID)) {
                game->removeEntityFromFleets(member);
                keeper->addEntity(member);
            }
        }
    }
    return true;
}
