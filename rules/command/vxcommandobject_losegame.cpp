/*
 * Tells the game that the player of the target card has lost, together with a loss type. The type
 * lives both in a field, which doCommand and the stream use, and in the environment, where other
 * code can read it. setLossType writes the two together.
 */
#include "rules/command/vxcommandobject_losegame.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"

namespace {

constexpr int32_t kLossTypeKey = 20009;

} // namespace

VXCommandObject_LoseGame::VXCommandObject_LoseGame()
{
    mCommandTypeName = "VXCommandObject_LoseGame";
}

VXCommandObject_LoseGame::VXCommandObject_LoseGame(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_LoseGame";
    // This constructor needs a non-null environment, because the target is read through the
    // pointer. Without a target the source entry is left unset here.
    mEmittedPreEvent = 20189;
    if (const PlayElement* target = environment->getTarget())
        mEnvironment.setInt(kLastActionSourceKey, target->getElementID());
}

void VXCommandObject_LoseGame::setLossType(int32_t lossType)
{
    // Both copies have to change together, or the type given to the game would differ from the one
    // found in the environment.
    mLossType = lossType;
    mEnvironment.setInt(kLossTypeKey, lossType);
}

bool VXCommandObject_LoseGame::doCommand(CommandResult& result)
{
    Card* target = mEnvironment.getTargetCard();
    mEnvironment.traceCard("VXCommandObject_LoseGame::doCommand", target);
    // Without a target card there is no player ID to pass on, so the command fails before the game
    // is told anything.
    if (!target)
        return false;
    getGame()->gameLostByPlayer(target->getPlayerID(), mLossType);
    return true;
}

BinaryStream& VXCommandObject_LoseGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mLossType);
    return endWriting(stream);
}

bool VXCommandObject_LoseGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Must stay between the base data and the end of the record, where convertComponentToData
    // writes it.
    hv_require_read(stream.readInt(mLossType));
    hv_require_read(endReading(stream));
    return true;
}
