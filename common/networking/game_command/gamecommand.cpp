/*
 * Gives game messages their shared part: the player, the game, a time stamp and the time each
 * player has used. A command is tied to its game by bindToGame, or by reading, which looks the
 * game up by id and leaves the pointer null when there is none. Methods that need the game go
 * through requireGame, which asserts on such an unbound command. Other methods compare a message
 * with the game's current turn and state, or refuse it when the game runs in server mode.
 */
#include "common/networking/game_command/gamecommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

#include <cstdio>
#include <vector>

GameCommand::GameCommand(Game* game)
{
    // Needs a real game, as binding asserts on null.
    bindToGame(game);
}

bool GameCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !NetworkCommand::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mPlayerID) || !stream.readInt(mGameID))
        return false;
    // A command is read before anybody asks whether a game exists.
    mGame = Game::findGame(mGameID) ? Game::getGame(mGameID) : nullptr;
    // Version 1 data ends after the game id, so the stamp and the times keep their present values.
    if (version > 1) {
        mPlayerTimeUsed.clear();
        if (!stream.readInt(mTimeStampLow) || !stream.readInt(mTimeStampHigh) || !readElement(stream, mPlayerTimeUsed))
            return false;
    }
    return endReading(stream);
}

BinaryStream& GameCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "PlayerID: ");
    stream.writeInt(mPlayerID);
    annotateStream(stream, "GameID: ");
    stream.writeInt(mGameID);
    annotateStream(stream, "TimeStamp: ");
    stream.writeInt(mTimeStampLow);
    stream.writeInt(mTimeStampHigh);
    writeElement(stream, mPlayerTimeUsed);
    annotateStream(stream, "Ending GameCommand\n");
    return endWriting(stream);
}

bool GameCommand::execute()
{
    Game* game = requireGame();
    // In server mode the times in the message are not applied to the game and nothing is recorded.
    if (game->isServerMode())
        return true;
    for (const auto& [playerID, seconds] : mPlayerTimeUsed)
        game->setElapsedTime(playerID, seconds);
    std::string text;
    // describe is virtual, so the record holds the text of the actual command and not just the ids
    // added here.
    describe(text);
    game->recordGameCommand(text);
    return true;
}

NetworkCommand* GameCommand::clone() const
{
    auto* copy = new GameCommand;
    copyFrom(*copy);
    return copy;
}

void GameCommand::copyFrom(NetworkCommand& target) const
{
    auto* gameCommand = dynamic_cast<GameCommand*>(&target);
    hv_assert(gameCommand);
    NetworkCommand::copyFrom(target);
    // Copied apart from the binding, because an unbound command still knows the id it was read
    // with.
    gameCommand->mGameID = mGameID;
    // An unbound command has no game to bind the target to.
    if (mGame)
        gameCommand->bindToGame(mGame);
    // These fields must follow bindToGame, which zeroes the stamp and loads the game's present
    // times. Copied earlier, they would be lost.
    gameCommand->mPlayerID = mPlayerID;
    gameCommand->mTimeStampLow = mTimeStampLow;
    gameCommand->mTimeStampHigh = mTimeStampHigh;
    gameCommand->mPlayerTimeUsed = mPlayerTimeUsed;
}

void GameCommand::describe(std::string& text) const
{
    NetworkCommand::describe(text);
    appendFormatted(text, "GameID: %d\n", mGameID);
    appendFormatted(text, "PlayerID: %d\n", mPlayerID);
}

// Goes further than attachToGame: it also takes the player times the game has now and clears the
// stamp. Use it for a new message, since it overwrites times that were read from a stream.
void GameCommand::bindToGame(Game* game)
{
    attachToGame(game);
    mPlayerTimeUsed = game->getPlayerTimeUsed();
    mTimeStampLow = 0;
    mTimeStampHigh = 0;
}

void GameCommand::getTimeStamp(int32_t& low, int32_t& high) const
{
    low = mTimeStampLow;
    high = mTimeStampHigh;
}

void GameCommand::setTimeStamp(int32_t low, int32_t high)
{
    mTimeStampLow = low;
    mTimeStampHigh = high;
}

// Sets the game and its id together so that they agree, and leaves the stamp and the player times
// alone.
void GameCommand::attachToGame(Game* game)
{
    hv_assert(game);
    mGame = game;
    mGameID = game->getGameID();
}

Game* GameCommand::requireGame() const
{
    hv_assert(mGame);
    return mGame;
}

StateMachineState* GameCommand::currentState(const Game* game)
{
    // A game may have no turn, a turn no running machine and a machine no state; each of these
    // gives null.
    const GameTurn* turn = game->getCurrentTurn();
    StateMachine* machine = turn ? turn->findCurrentStateMachine() : nullptr;
    return machine ? machine->getCurrentState() : nullptr;
}

int32_t GameCommand::currentStateClassID(const Game* game)
{
    const StateMachineState* state = currentState(game);
    // 0 stands for no current state, and isCurrentInput relies on that.
    return state ? state->getClassID() : 0;
}

// True means that the caller should stop. In server mode the message is logged and refused;
// otherwise the answer is false and nothing is logged.
bool GameCommand::refusedAtAuthority() const
{
    Game* game = requireGame();
    if (!game->isServerMode())
        return false;
    game->logGameCommand("# %s from player %d refused: the authority's own message", getClassName().c_str(), mPlayerID);
    return true;
}

bool GameCommand::isCurrentInput(const char* input, int32_t turnNumber, int32_t stateClassID) const
{
    Game* game = requireGame();
    // Both checks run even if the first fails, so a message wrong in turn and state leaves two log
    // lines. With the game in turn 5, an input for turn 4 logs (5 != 4) and the result is false.
    bool current = true;
    if (game->getTurnNumber() != turnNumber) {
        game->logGameCommand("# %s with wrong turnNumber received from player %d: (%d != %d)", input, mPlayerID,
                             game->getTurnNumber(), turnNumber);
        current = false;
    }
    const int32_t stateID = currentStateClassID(game);
    // Without a current state there is nothing to compare, so the turn number alone decides.
    if (stateID != 0 && stateID != stateClassID) {
        game->logGameCommand("# %s with wrong state received from player %d: (%d != %d)", input, mPlayerID, stateID,
                             stateClassID);
        current = false;
    }
    return current;
}

int32_t GameCommand::requirePlayerID() const
{
    // A player id of 0 counts as not set.
    hv_assert(mPlayerID);
    return mPlayerID;
}
