#include "common/networking/game_command/gamecommand_buttonpressed.h"

#include "common/all/binarystream.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

namespace {

StateMachineState* buttonPressedCurrentState(const Game* game)
{
    const GameTurn* turn = game->getCurrentTurn();
    StateMachine* stateMachine = turn ? turn->findCurrentStateMachine() : nullptr;
    return stateMachine ? stateMachine->getCurrentState() : nullptr;
}

} // namespace

GameCommand_ButtonPressed::GameCommand_ButtonPressed(Game* game) : GameCommand(game)
{
    mTurnNumber = game->getTurnNumber();
    const StateMachineState* state = buttonPressedCurrentState(game);
    mState = state ? state->getClassID() : 0;
}

bool GameCommand_ButtonPressed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream)
        || !stream.readInt(mButtonID))
        return false;
    if (version > 2 && (!stream.readInt(mTurnNumber) || !stream.readInt(mState)))
        return false;
    return endReading(stream);
}

BinaryStream& GameCommand_ButtonPressed::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    stream.writeInt(mButtonID);
    stream.writeInt(mTurnNumber);
    stream.writeInt(mState);
    return endWriting(stream);
}

bool GameCommand_ButtonPressed::execute()
{
    GameCommand::execute();
    if (!isCurrent())
        return true;
    return getGame()->buttonPressed(getPlayerID(), mButtonID, true);
}

bool GameCommand_ButtonPressed::isCurrent() const
{
    Game* game = getGame();
    bool current = true;
    if (game->getTurnNumber() != mTurnNumber) {
        game->logGameCommand("# buttonPressed with wrong turnNumber received from player %d: (%d != %d)",
                             getPlayerID(), game->getTurnNumber(), mTurnNumber);
        current = false;
    }
    const StateMachineState* state = buttonPressedCurrentState(game);
    if (state && state->getClassID() != mState) {
        game->logGameCommand("# buttonPressed with wrong state received from player %d: (%d != %d)", getPlayerID(),
                             state->getClassID(), mState);
        current = false;
    }
    return current;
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
