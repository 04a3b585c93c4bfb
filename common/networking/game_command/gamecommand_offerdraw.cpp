/*
 * Carries a draw offer between a client and the authority and applies it to the local game. The
 * command has no fields beyond the common game command part, so reading, writing and copying frame
 * or forward that part. Executing it applies the common part, hands the offer to the game under
 * the carried player id and, in server mode, passes a fresh command on to the others.
 */
#include "common/networking/game_command/gamecommand_offerdraw.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

bool GameCommand_OfferDraw::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& GameCommand_OfferDraw::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_OfferDraw\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending GameCommand_OfferDraw\n");
    return endWriting(stream);
}

bool GameCommand_OfferDraw::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    game->offerDraw(getPlayerID());
    // Outside server mode the offer stops here, so a relayed command that reaches a client is not
    // sent on again.
    if (game->isServerMode()) {
        // The relay is built anew and takes over just the player id, which also names the seat
        // left out of the sending.
        auto* relayed = new GameCommand_OfferDraw(game);
        relayed->setPlayerID(getPlayerID());
        game->sendCommandToAllExcept(getPlayerID(), relayed);
    }
    return true;
}

NetworkCommand* GameCommand_OfferDraw::clone() const
{
    return cloneOnGame<GameCommand_OfferDraw>();
}

void GameCommand_OfferDraw::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_OfferDraw*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
}

void GameCommand_OfferDraw::describe(std::string& text) const
{
    text += "Offer Draw Game Command\n";
    GameCommand::describe(text);
}
