/*
 * Brings the environment's target card into the battle, for the display and for the turn's
 * records. doCommand queues a display action chosen by card type, then notes the card's element id
 * on the current turn. Nothing beyond the base command's data is stored in a stream.
 */
#include "rules/command/vxcommandobject_enterbattle.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"

VXCommandObject_EnterBattle::VXCommandObject_EnterBattle()
{
    mCommandTypeName = "VXCommandObject_EnterBattle";
}

VXCommandObject_EnterBattle::VXCommandObject_EnterBattle(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_EnterBattle";
}

BinaryStream& VXCommandObject_EnterBattle::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_EnterBattle::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_EnterBattle::doCommand(CommandResult& result)
{
    Game* game = getGame();
    game->log("VXCommandObject_EnterBattle::doCommand");
    Card* target = mEnvironment.getTargetCard();
    // Checked before anything is queued, so a failed command leaves neither a display action nor
    // an entry on the turn.
    if (!target) {
        game->log("couldn't get target card");
        return false;
    }
    // A ship joins as a ship, anything else as a leader.
    auto* shown = new DisplayAction(target->isCardType(VXCard::kShipType) ? 20064 : 20065);
    shown->addArg(game->getGameID());
    shown->addArg(target->getPlayerID());
    shown->addArg(target->getElementID());
    game->queueDisplayAction(shown);
    // The list of entered cards belongs to VXGameTurn. With no current turn, or one of another
    // type, the cast gives null, the id is not recorded, and the command still succeeds.
    if (auto* turn = dynamic_cast<VXGameTurn*>(game->getCurrentTurn()))
        turn->addEnteredBattleElementID(target->getElementID());
    return true;
}
