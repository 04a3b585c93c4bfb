/*
 * Carries a list of player ids to the state of a card action being played. The list follows the
 * base command's fields and keeps its order through reading, copying and execution. The command is
 * refused at the authority; elsewhere the base runs first, and the current state then receives the
 * list if it is of the right kind.
 */
#include "common/networking/game_command/gamecommand_canprevent.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/game.h"
#include "common/state/actionplayedstate.h"

bool GameCommand_CanPrevent::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream))
        return false;
    // Clearing first keeps players from an earlier use of this command out of the list, however
    // readElement fills it.
    mPlayers.clear();
    hv_require_read(readElement(stream, mPlayers));
    return endReading(stream);
}

BinaryStream& GameCommand_CanPrevent::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_CanPrevent\n");
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mPlayers);
    annotateStream(stream, "Ending GameCommand_CanPrevent\n");
    return endWriting(stream);
}

bool GameCommand_CanPrevent::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    game->log("GameCommand_CanPrevent.execute");
    // The cast gives null both when there is no current state and when it is of another class. The
    // list is then dropped and the command still returns true.
    if (auto* state = dynamic_cast<ActionPlayedState*>(currentState(game)))
        state->setPreventingPlayers(mPlayers);
    return true;
}

NetworkCommand* GameCommand_CanPrevent::clone() const
{
    return cloneOnGame<GameCommand_CanPrevent>();
}

void GameCommand_CanPrevent::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_CanPrevent*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mPlayers = mPlayers;
}

void GameCommand_CanPrevent::describe(std::string& text) const
{
    text += "Can Prevent Game Command\n";
    GameCommand::describe(text);
    // An empty list adds no line, so the text then ends with the base part.
    for (int32_t playerID : mPlayers)
        appendFormatted(text, "Player %d can prevent\n", playerID);
}
