/*
 * Puts an action on a card and takes it off again, looking the action up by id in the ActionDB
 * each time instead of keeping a pointer. Three records are involved: the card's installed
 * actions, the card's borrowed actions and the game's installed actions. Event and phase come from
 * the action itself, and the origin card's element id marks on whose behalf the entry was made.
 */
#include "common/command/commandobject_installaction.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"

CommandObject_InstallAction::CommandObject_InstallAction(int32_t actionID, EvaluationEnvironment* environment)
    : CommandObject(environment), mActionID(actionID)
{
    mCommandTypeName = "CommandObject_InstallAction";
}

bool CommandObject_InstallAction::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("CommandObject_InstallAction::doCommand");
    Card* target = mEnvironment.getTargetCard();
    if (!target) {
        game->log("Couldn't get target!");
        return false;
    }
    mEnvironment.traceCard("targetCard: ", target);
    Card* origin = mEnvironment.getOriginCard();
    mEnvironment.traceCard("originCard: ", origin);
    if (!origin) {
        game->log("Couldn't get originCard!, redirecting to target.");
        // The target's own element id is then recorded as the origin in all three records.
        origin = target;
    }
    game->log("actionID: %d", mActionID);
    // The last check before anything is changed, so a false return up to here leaves no partial
    // installation behind.
    Action* action = ActionDB::instance().getAction(mActionID);
    if (!action) {
        game->log("couldn't get action!");
        return false;
    }
    const int32_t originID = origin->getElementID();
    target->installAction(action->getEvent(), action->getPhase(), target, action, originID);
    target->addBorrowedAction(originID, mActionID);
    // The command's result is the game's answer alone; what the card's own installation returns is
    // not looked at.
    return game->installAction(action->getEvent(), action->getPhase(), target, action, originID);
}

bool CommandObject_InstallAction::undoCommand()
{
    Game* game = getGame();
    game->log("CommandObject_InstallAction::undoCommand");
    Action* action = ActionDB::instance().getAction(mActionID);
    if (!action) {
        game->log("couldn't get action!");
        return false;
    }
    Card* target = mEnvironment.getTargetCard();
    if (!target) {
        game->log("couldn't get target!");
        return false;
    }
    Card* origin = mEnvironment.getOriginCard();
    if (!origin) {
        game->log("couldn't get originCard!");
        return false;
    }
    game->log("Removing Action: %d", action->getActionID());
    const int32_t originID = origin->getElementID();
    // The removal names the same event, phase, target, action and origin id as the installation,
    // which singles out this entry among others of the same action.
    target->removeInstalledAction(action->getEvent(), action->getPhase(), target, action, originID);
    target->removeBorrowedAction(originID, mActionID);
    return game->removeInstalledAction(action->getEvent(), action->getPhase(), target, action, originID);
}

BinaryStream& CommandObject_InstallAction::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    // The id is enough to save, since both doCommand and undoCommand fetch the action from the
    // ActionDB when they run.
    stream.writeInt(mActionID);
    return endWriting(stream);
}

bool CommandObject_InstallAction::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mActionID));
    hv_require_read(endReading(stream));
    return true;
}
