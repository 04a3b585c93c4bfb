/*
 * Takes the environment's target card out of battle. The constructor settles which events the
 * command announces, and doCommand later does the work: it queues the display action, removes the
 * battle property and notes the card on the current turn.
 */
#include "rules/command/vxcommandobject_withdraw.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/command/targetkeyword.h"

namespace {

// A ship with it cannot withdraw, so nothing is announced.
constexpr int32_t kPreventWithdrawKeyword = 20108;
constexpr int32_t kInBattleKey = 20708;

} // namespace

VXCommandObject_Withdraw::VXCommandObject_Withdraw()
{
    mCommandTypeName = "VXCommandObject_Withdraw";
}

// The environment must not be null, and its target should already be set, because keyword and
// event source are read from it here.
VXCommandObject_Withdraw::VXCommandObject_Withdraw(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_Withdraw";
    if (!targetHasKeyword(environment, kPreventWithdrawKeyword)) {
        // Here 20108 is an event, although the keyword above has the same number.
        mEmittedPreEvent = 20108;
        mEmittedEvent = 20109;
    } else {
        getGame()->log("card has prevent withdraw keyword");
    }
    // The leaving ship is the source of its events.
    if (const Card* target = environment->getTargetCard())
        mEnvironment.setInt(kLastActionSourceKey, target->getElementID());
}

BinaryStream& VXCommandObject_Withdraw::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_Withdraw::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_Withdraw::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_Withdraw::doCommand");
    Card* target = mEnvironment.getTargetCard();
    if (!target) {
        game->log("couldn't get target card");
        return false;
    }
    // Tested again because the constructor only held back the events, and the card's keywords may
    // have changed since then.
    if (target->hasKeyword(kPreventWithdrawKeyword)) {
        game->log("card has prevent withdraw keyword");
        return false;
    }
    // Queued after both checks, so a refused withdrawal shows nothing.
    auto* shown = new DisplayAction(20046);
    shown->addArg(game->getGameID());
    shown->addArg(target->getElementID());
    game->queueDisplayAction(shown);
    target->removeProperty(kInBattleKey);
    // Without a turn of this class the cast gives null; the card still leaves the battle but is
    // not listed.
    if (auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn()))
        turn->addWithdrawnElementID(target->getElementID());
    return true;
}
