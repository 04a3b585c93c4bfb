/*
 * Hands the edge to the player who owns the environment's target card. doCommand stores that
 * player's id on the galaxy card and then has the game set the player order from the same id. No
 * player is kept in the command, so a stream holds nothing beyond the base command's data.
 */
#include "rules/command/vxcommandobject_giveedge.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

VXCommandObject_GiveEdge::VXCommandObject_GiveEdge()
{
    mCommandTypeName = "VXCommandObject_GiveEdge";
}

VXCommandObject_GiveEdge::VXCommandObject_GiveEdge(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_GiveEdge";
}

BinaryStream& VXCommandObject_GiveEdge::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_GiveEdge::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kEdgePlayerKey = 20701;

} // namespace

bool VXCommandObject_GiveEdge::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_GiveEdge::doCommand ");
    Card* target = mEnvironment.getTargetCard();
    // The player is known through the card alone, so without a target the command fails before the
    // galaxy card or the turn order is touched.
    if (!target) {
        mEnvironment.trace("Couldn't get target card.");
        return false;
    }
    // The owner, whoever controls the card.
    const int32_t playerID = target->getPlayerID();
    mEnvironment.trace("giving edge to player: %d", playerID);
    auto* game = static_cast<VXGame*>(getGame());
    // Without a galaxy card (a saved game's galaxy id naming none) no edge
    // player is kept, and the turn order is still rebuilt.
    if (VXCard* galaxy = game->getGalaxy())
        galaxy->setProperty(kEdgePlayerKey, integerValueOf(playerID));
    // Uses the same id as the galaxy property, which keeps the stored edge player and the turn
    // order in agreement.
    game->setPlayerOrder(playerID);
    return true;
}
