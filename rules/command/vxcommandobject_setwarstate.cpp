/*
 * Switches the galaxy between war and peace and tells the board and the players. The constructors
 * settle the wanted state, from a flag or from a value that warOf evaluates, and compare it with
 * the galaxy card's present state to choose an event. doCommand then writes the state as 1 or 0,
 * queues a display action and adds a text message as a follow-up command.
 */
#include "rules/command/vxcommandobject_setwarstate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/command/commandresult.h"
#include "rules/command/storetextmessage.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxplayer.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

namespace {

constexpr int32_t kWarEvent = 20104;
constexpr int32_t kPeaceEvent = 20105;

} // namespace

VXCommandObject_SetWarState::VXCommandObject_SetWarState()
{
    mCommandTypeName = "VXCommandObject_SetWarState";
}

VXCommandObject_SetWarState::VXCommandObject_SetWarState(EvaluationEnvironment* environment, bool atWar)
    : CommandObject(environment), mAtWar(atWar)
{
    mCommandTypeName = "VXCommandObject_SetWarState";
    // A game whose galaxy id names no card (a saved game's) is at peace and
    // keeps no war state: read or written, it would go through the missing card.
    VXCard* galaxy = static_cast<VXGame*>(getGame())->getGalaxy();
    // Compared here, before doCommand overwrites the property, since the old state is gone
    // afterwards. With the galaxy at 0, a wish for war emits 20104; with it already at 1, the same
    // wish emits nothing. Without a galaxy card the old state counts as peace.
    const bool wasAtWar = galaxy && galaxy->getAttributeValue(VXCard::kAtWarKey, environment) != 0;
    if (atWar != wasAtWar)
        mEmittedEvent = atWar ? kWarEvent : kPeaceEvent;
}

namespace {

// Resolves a local copy, as the given value is const. An integer 0 means peace and 7 means war; a
// result that is neither integer nor flag is logged and counts as peace.
bool warOf(const ValueData* warValue, EvaluationEnvironment* environment)
{
    hv_assert_quoted(warValue, "warValue");
    ValueData resolved = *warValue;
    resolved.resolveExpression(environment);
    if (resolved.isIntegerValue())
        return resolved.getValueAsInteger() != 0;
    if (resolved.isBooleanValue())
        return resolved.getValueAsBoolean();
    environment->getGame()->log("warValue didn't reduce to int or bool! %s", resolved.toString().c_str());
    return false;
}

} // namespace

// Evaluates the value first and then delegates, so that both ways of construction share one choice
// of event.
VXCommandObject_SetWarState::VXCommandObject_SetWarState(const ValueData* warValue, EvaluationEnvironment* environment)
    : VXCommandObject_SetWarState(environment, warOf(warValue, environment))
{
}

BinaryStream& VXCommandObject_SetWarState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mAtWar);
    return endWriting(stream);
}

bool VXCommandObject_SetWarState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Restores the wanted state as it was written; no comparison with the galaxy is made on
    // loading.
    hv_require_read(stream.readFlag(mAtWar));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_SetWarState::doCommand(CommandResult& result)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXCommandObject_SetWareState::doCommand %d", mAtWar ? 1 : 0);
    // No galaxy card keeps no war state; the board and the players are still told.
    if (VXCard* galaxy = game->getGalaxy())
        galaxy->setProperty(VXCard::kAtWarKey, integerValueOf(mAtWar ? 1 : 0));
    // Queued on each run, even when the galaxy was already in this state.
    auto* shown = new DisplayAction(20031);
    shown->addArg(game->getGameID());
    shown->addArg(mAtWar);
    game->queueDisplayAction(shown);
    // A player's declaration, or the galaxy's own.
    const auto* player = dynamic_cast<const VXPlayer*>(mEnvironment.getPlayer());
    // A missing player, one that is not a VXPlayer, and the neutral player all count as the
    // galaxy. A player's war gives message 10171 and peace 10172; the galaxy's pair runs the other
    // way round, 10174 for war and 10173 for peace.
    const bool byPlayer = player && !player->isNeutralPlayer();
    const int32_t messageID = byPlayer ? (mAtWar ? 10171 : 10172) : (mAtWar ? 10174 : 10173);
    MessageParameterList parameters;
    result.addFollowUpCommand(storeTextMessage(messageID, parameters, &mEnvironment));
    return true;
}
