/*
 * Tells a seat's user that an account has lost its connection and passes the loss on to the game.
 * Only the account id travels; the text shown is built on the receiving side from the name its own
 * game has for that account. The id can be rewritten by translateServerIDs, and copies and the
 * text dump carry it along.
 */
#include "common/networking/game_command/gamecommand_lostplayer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"

#include <memory>

namespace {

// The action number given to the display action that announces the loss.
constexpr int32_t kLostPlayerNoticeAction = 20;

} // namespace

GameCommand_LostPlayer::GameCommand_LostPlayer(Game* game) : GameCommand(game)
{
    // Logs when the command is built on a game, not when it is executed; a default-constructed
    // command logs nothing.
    game->log("LOST A PLAYER");
}

bool GameCommand_LostPlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mAccountID) && endReading(stream);
}

BinaryStream& GameCommand_LostPlayer::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_LostPlayer\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Account ID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "Ending GameCommand_LostPlayer\n");
    return endWriting(stream);
}

bool GameCommand_LostPlayer::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    // Held by a unique_ptr while its arguments are added, so an exception during the name lookup
    // or the string building frees it. release then gives the raw pointer to the queue.
    auto notice = std::make_unique<DisplayAction>(kLostPlayerNoticeAction);
    notice->addArg("Lost connection to " + game->getAccountDisplayName(mAccountID));
    notice->addArg(false);
    game->queueDisplayAction(notice.release());
    // Comes last, so the name has been looked up and the notice queued before the game starts to
    // process the loss.
    game->lostPlayer(mAccountID);
    return true;
}

void GameCommand_LostPlayer::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    // Replaces the stored id by the translated one, so a later execute, copy or write uses the new
    // value.
    mAccountID = translateServerID(mAccountID, fromServer, toServer);
}

NetworkCommand* GameCommand_LostPlayer::clone() const
{
    return cloneOnGame<GameCommand_LostPlayer>();
}

void GameCommand_LostPlayer::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_LostPlayer*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mAccountID = mAccountID;
}

void GameCommand_LostPlayer::describe(std::string& text) const
{
    text += "Lost Player Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Account ID: %d\n", mAccountID);
}
