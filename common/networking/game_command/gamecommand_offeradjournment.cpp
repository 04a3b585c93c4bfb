/*
 * Passes an offer to adjourn to the receiving game and, on the authority, sends it on to the
 * others. The message id selects which of two game calls is made, and it is the only field beyond
 * the base command data. Reading also accepts the older layout with a string in that place, while
 * writing uses the integer form only.
 */
#include "common/networking/game_command/gamecommand_offeradjournment.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

#include <string>

namespace {

// The first version whose stream holds an integer message; anything lower is read as a string.
constexpr int32_t kOfferAdjournmentMessageVersion = 3;

} // namespace

bool GameCommand_OfferAdjournment::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readMessage(stream, version) && endReading(stream);
}

bool GameCommand_OfferAdjournment::readMessage(BinaryStream& stream, int32_t version)
{
    // Reset first, so an older stream ends up as a plain offer even if this object held a message
    // before.
    mMessage = 0;
    if (version >= kOfferAdjournmentMessageVersion)
        return stream.readInt(mMessage);
    // The text is not kept but still has to be read, because endReading needs the stream to stand
    // behind it.
    std::string dropped;
    return stream.readString(dropped);
}

BinaryStream& GameCommand_OfferAdjournment::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_OfferAdjournment\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Message: ");
    stream.writeInt(mMessage);
    annotateStream(stream, "Ending GameCommand_OfferAdjournment\n");
    return endWriting(stream);
}

bool GameCommand_OfferAdjournment::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    if (mMessage != 0)
        game->offerAdjournOnLeave(mMessage, getPlayerID());
    else
        game->offerAdjourn(getPlayerID());
    // Only a game in server mode relays, so a receiving client does not send the offer on again.
    if (game->isServerMode()) {
        // A new command starts with message 0, and only the player id is copied. An offer from
        // player 2 with message 9 thus reaches offerAdjournOnLeave here, while everyone except
        // player 2 gets a command that leads to offerAdjourn.
        auto* relayed = new GameCommand_OfferAdjournment(game);
        relayed->setPlayerID(getPlayerID());
        game->sendCommandToAllExcept(getPlayerID(), relayed);
    }
    return true;
}

NetworkCommand* GameCommand_OfferAdjournment::clone() const
{
    return cloneOnGame<GameCommand_OfferAdjournment>();
}

void GameCommand_OfferAdjournment::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_OfferAdjournment*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mMessage = mMessage;
}

void GameCommand_OfferAdjournment::describe(std::string& text) const
{
    text += "Offer Adjourn Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Message: %d", mMessage);
}
