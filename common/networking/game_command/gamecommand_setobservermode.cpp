/*
 * Carries a flag and an account id to a seat's game and switches observing there. The two values
 * travel after the base part, flag first, and are written and read in that same order. Execution
 * stops where refusedAtAuthority says so; otherwise it registers the observer if the flag is set,
 * then hands the mode to the game.
 */
#include "common/networking/game_command/gamecommand_setobservermode.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/game/player.h"

namespace {

// The queue mode in which a catching-up observer's display actions wait.
constexpr int32_t kObserverCatchUpQueueMode = 2;

} // namespace

bool GameCommand_SetObserverMode::reconstructComponentFromData(BinaryStream& stream)
{
    // The chain stops at the first read that fails, so the fields after it keep their earlier
    // values and the caller gets false.
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readFlag(mObserverMode) && stream.readInt(mAccountID) && endReading(stream);
}

BinaryStream& GameCommand_SetObserverMode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SetObserverMode\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Observer Mode: ");
    stream.writeFlag(mObserverMode);
    annotateStream(stream, "Account ID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "Ending GameCommand_SetObserverMode\n");
    return endWriting(stream);
}

bool GameCommand_SetObserverMode::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    if (mObserverMode) {
        // The observer has to be added before the lookup, which may still find no player; the
        // account id is then dropped without an error.
        game->addObserver(getPlayerID());
        if (Player* observer = game->getPlayer(getPlayerID()))
            observer->setAccountID(mAccountID);
    }
    game->setObserverMode(mObserverMode);
    game->setQueueMode(kObserverCatchUpQueueMode);
    return true;
}

void GameCommand_SetObserverMode::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    // Only the account id is tied to a server here; the flag needs no translation.
    mAccountID = translateServerID(mAccountID, fromServer, toServer);
}

NetworkCommand* GameCommand_SetObserverMode::clone() const
{
    return cloneOnGame<GameCommand_SetObserverMode>();
}

void GameCommand_SetObserverMode::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_SetObserverMode*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mObserverMode = mObserverMode;
    clone->mAccountID = mAccountID;
}

void GameCommand_SetObserverMode::describe(std::string& text) const
{
    text += "Set Observer Mode Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Observer Mode: %d\n", mObserverMode ? 1 : 0);
    appendFormatted(text, "Account ID: %d\n", mAccountID);
}
