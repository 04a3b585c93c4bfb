/*
 * Puts a card effect on display. doCommand combines the environment's origin and target cards with
 * the command's four fields into one display action and queues it on the game, without setting
 * anything on the cards. The fields are streamed after the base class's data, and the reader must
 * take them in the order the writer puts them.
 */
#include "rules/command/vxcommandobject_showcardeffect.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"

VXCommandObject_ShowCardEffect::VXCommandObject_ShowCardEffect()
{
    mCommandTypeName = "VXCommandObject_ShowCardEffect";
}

VXCommandObject_ShowCardEffect::VXCommandObject_ShowCardEffect(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ShowCardEffect";
}

BinaryStream& VXCommandObject_ShowCardEffect::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeFlag(mQuickShow);
    stream.writeInt(mShownCardID);
    stream.writeInt(mDeploymentStatus);
    stream.writeFlag(mLocalPlayer);
    return endWriting(stream);
}

bool VXCommandObject_ShowCardEffect::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readFlag(mQuickShow));
    hv_require_read(stream.readInt(mShownCardID));
    hv_require_read(stream.readInt(mDeploymentStatus));
    hv_require_read(stream.readFlag(mLocalPlayer));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_ShowCardEffect::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ShowCardEffect::doCommand ");
    Card* origin = mEnvironment.getOriginCard();
    Card* target = mEnvironment.getTargetCard();
    // Both cards are needed for their IDs, so nothing is allocated or queued until both are known.
    if (!origin || !target)
        return false;
    Game* game = getGame();
    // The board shows the origin card, the first it is given, at the target.
    auto* shown = new DisplayAction(20058);
    shown->addArg(game->getGameID());
    shown->addArg(origin->getElementID());
    // 0 means that no card was chosen, and the target stands in: for target 512, a field of 0
    // sends 512 and a field of 77 sends 77.
    shown->addArg(mShownCardID != 0 ? mShownCardID : target->getElementID());
    shown->addArg(target->getElementID());
    shown->addArg(mDeploymentStatus);
    shown->addArg(10);
    // The quick flag wins over the local one: it gives 1000 whatever mLocalPlayer holds. Otherwise
    // a local player gives 3000 and another gives 30000.
    shown->addArg(mQuickShow ? 1000 : mLocalPlayer ? 3000 : 30000);
    shown->addArg(mLocalPlayer);
    game->queueDisplayAction(shown);
    return true;
}
