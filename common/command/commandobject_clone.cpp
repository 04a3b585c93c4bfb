/*
 * Requests a state that copies the origin card, and removes that copy when the command is undone.
 * The constructor fills the state's map and marks the state for pushing. The copy is known here by
 * its element id alone, which has to be set through setCloneCardID before undoing can find it, and
 * which is the one field the stream adds.
 */
#include "common/command/commandobject_clone.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/returnvaluemap.h"

CommandObject_Clone::CommandObject_Clone(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "CommandObject_Clone";
    mOriginatingCard = environment->getOriginCard();
    mReturnValueMap = new ReturnValueMap;
    const Player* player = environment->getPlayer();
    // The map carries ids, with 0 standing for a missing player or card.
    mReturnValueMap->setIntegerValue(kPlayerReturn, player ? player->getPlayerID() : 0);
    mReturnValueMap->setIntegerValue(kCardPlayedReturn, mOriginatingCard ? mOriginatingCard->getElementID() : 0);
    mReturnValueMap->setIntegerValue(kMultiActionCommandObjectReturn, getElementID());
    // doCommand does no copying itself, so the work depends on this request for the state.
    mPushesState = true;
    mStateToPush = kStateClassID;
}

// The copy leaves play, goes to its owner's discard pile first, as a
// detached card does, and then leaves the game for good: no list of the game
// names it when it is deleted.
bool CommandObject_Clone::undoCommand()
{
    Game* game = getGame();
    auto* clone = dynamic_cast<Card*>(game->getPlayElement(mCloneCardID));
    // If the lookup yields no card, there is nothing to take back and the undo counts as done.
    if (!clone)
        return true;
    if (clone->isInPlay())
        clone->leavePlay(nullptr);
    game->forgetCard(clone);
    clone->detachFrom(mOriginatingCard ? mOriginatingCard->getContainingElement() : nullptr);
    // Asked for afresh, since detaching has moved the copy. This holder must let go of it before
    // the delete, or it would keep a dangling pointer.
    if (PlayElement* holder = clone->getContainingElement())
        holder->removeContainedElement(clone, kPlayAreaContainmentType);
    clone->removeCardFromGame(mCloneCardID);
    clone->removeFromGame();
    delete clone;
    return true;
}

BinaryStream& CommandObject_Clone::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mCloneCardID);
    return endWriting(stream);
}

bool CommandObject_Clone::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mCloneCardID));
    hv_require_read(endReading(stream));
    return true;
}
