/*
 * Carries a button press stamped with the turn number and state class it was made in. The stamp is
 * taken from the game when the command is built, travels with the button id and is compared with
 * the receiving game on execution. A press that no longer fits is dropped and still counts as
 * executed.
 */
#include "common/networking/game_command/gamecommand_buttonpressed.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/game.h"

GameCommand_ButtonPressed::GameCommand_ButtonPressed(Game* game) : GameCommand(game)
{
    mTurnNumber = game->getTurnNumber();
    mState = currentStateClassID(game);
}

bool GameCommand_ButtonPressed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !stream.readInt(mButtonID))
        return false;
    // A stream of version 2 ends after the button id, so reading the stamp there would run past
    // its fields; from version 3 on both numbers must be present.
    if (version > 2 && (!stream.readInt(mTurnNumber) || !stream.readInt(mState)))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_ButtonPressed::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_ButtonPressed\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Button ID: ");
    stream.writeInt(mButtonID);
    annotateStream(stream, "TurnNumber: ");
    stream.writeInt(mTurnNumber);
    annotateStream(stream, "State: ");
    stream.writeInt(mState);
    annotateStream(stream, "Ending GameCommand_ButtonPressed\n");
    return endWriting(stream);
}

bool GameCommand_ButtonPressed::execute()
{
    GameCommand::execute();
    // A press stamped with turn 5 that arrives in turn 6 ends here with true, so the caller sees
    // no failure and buttonPressed is not called.
    if (!isCurrent())
        return true;
    return getGame()->buttonPressed(getPlayerID(), mButtonID, true);
}

bool GameCommand_ButtonPressed::isCurrent() const
{
    return isCurrentInput("buttonPressed", mTurnNumber, mState);
}

NetworkCommand* GameCommand_ButtonPressed::clone() const
{
    return cloneOnGame<GameCommand_ButtonPressed>();
}

void GameCommand_ButtonPressed::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_ButtonPressed*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mButtonID = mButtonID;
    // The clone's constructor stamped it with the game's present turn and state. Copying both
    // restores the moment of the press; otherwise a late press would pass as current once cloned.
    clone->mTurnNumber = mTurnNumber;
    clone->mState = mState;
}

void GameCommand_ButtonPressed::describe(std::string& text) const
{
    text += "Button Pressed Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Button: %d\n", mButtonID);
    appendFormatted(text, "TurnNumber: %d\n", mTurnNumber);
    appendFormatted(text, "State: %d\n", mState);
}
