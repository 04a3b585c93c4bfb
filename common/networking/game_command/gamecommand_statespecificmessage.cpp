/*
 * Passes up to two optional values from a state in one game to the game that executes the command,
 * stamped with the sending state's class id and the turn's phase and event. The stamp is taken
 * once, in the constructor that receives the game, so the command should be built while the
 * sending state is current. The command owns both values; setters and copies duplicate what they
 * are given, and execute only lends them to the game.
 */
#include "common/networking/game_command/gamecommand_statespecificmessage.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/state/statemachine.h"
#include "common/state/statemachinestate.h"

GameCommand_StateSpecificMessage::GameCommand_StateSpecificMessage() = default;

GameCommand_StateSpecificMessage::GameCommand_StateSpecificMessage(Game* game) : GameCommand(game)
{
    // Each link may be missing. Without a turn all three stamps stay 0; without a state machine or
    // a current state only the class id does.
    const GameTurn* turn = game->getCurrentTurn();
    if (!turn)
        return;
    mCurrentPhase = turn->getCurrentPhase();
    mCurrentEvent = turn->getCurrentEvent();
    const StateMachine* stateMachine = turn->findCurrentStateMachine();
    const StateMachineState* state = stateMachine ? stateMachine->getCurrentState() : nullptr;
    if (state)
        mOriginatingClassID = state->getClassID();
}

GameCommand_StateSpecificMessage::~GameCommand_StateSpecificMessage() = default;

bool GameCommand_StateSpecificMessage::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream))
        return false;
    if (version >= 3) {
        if (!readOwnedPointer(stream, mNumber1) || !readOwnedPointer(stream, mNumber2)
            || !stream.readInt(mOriginatingClassID) || !stream.readInt(mCurrentPhase)
            || !stream.readInt(mCurrentEvent))
            return false;
    } else {
        // Older streams hold two plain integers, which become value objects: 4 and 7 arrive as
        // integer values 4 and 7. Class id, phase and event are not in such a stream and keep what
        // the command already had.
        int32_t first = 0;
        int32_t second = 0;
        if (!stream.readInt(first))
            return false;
        setNumber1(first);
        if (!stream.readInt(second))
            return false;
        setNumber2(second);
    }
    return endReading(stream);
}

BinaryStream& GameCommand_StateSpecificMessage::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_StateSpecificMessage\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Number 1: ");
    writeOwnedPointer(stream, mNumber1.get());
    annotateStream(stream, "Number 2: ");
    writeOwnedPointer(stream, mNumber2.get());
    // The three stamps follow the values in the order the version 3 branch reads them.
    stream.writeInt(mOriginatingClassID);
    stream.writeInt(mCurrentPhase);
    stream.writeInt(mCurrentEvent);
    annotateStream(stream, "Ending GameCommand_StateSpecificMessage\n");
    return endWriting(stream);
}

bool GameCommand_StateSpecificMessage::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    // Absent values are passed as null, and the game's answer becomes the command's result.
    return game->stateSpecificMessage(getPlayerID(), mNumber1.get(), mNumber2.get(), mOriginatingClassID,
                                      mCurrentPhase, mCurrentEvent, true);
}

NetworkCommand* GameCommand_StateSpecificMessage::clone() const
{
    return cloneOnGame<GameCommand_StateSpecificMessage>();
}

void GameCommand_StateSpecificMessage::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_StateSpecificMessage*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The setters give the clone its own objects, or clear its value where this command has none,
    // so the two commands never share one.
    clone->setValue1(mNumber1.get());
    clone->setValue2(mNumber2.get());
    clone->mOriginatingClassID = mOriginatingClassID;
    clone->mCurrentPhase = mCurrentPhase;
    clone->mCurrentEvent = mCurrentEvent;
}

void GameCommand_StateSpecificMessage::describe(std::string& text) const
{
    text += "State Specific Message Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "OriginatingClassID: %d\n", mOriginatingClassID);
    // The string made by toString lives until the call ends, so its characters stay valid while
    // they are formatted.
    for (const auto& [label, value] : {std::pair{"Value 1", mNumber1.get()}, std::pair{"Value 2", mNumber2.get()}})
        appendFormatted(text, "%s: %s\n", label, value ? value->toString().c_str() : "NULL");
}

void GameCommand_StateSpecificMessage::setValue1(const ValueData* value)
{
    setValue(mNumber1, value);
}

void GameCommand_StateSpecificMessage::setValue2(const ValueData* value)
{
    setValue(mNumber2, value);
}

void GameCommand_StateSpecificMessage::setNumber1(int32_t number)
{
    setNumber(mNumber1, number);
}

void GameCommand_StateSpecificMessage::setNumber2(int32_t number)
{
    setNumber(mNumber2, number);
}

void GameCommand_StateSpecificMessage::setValue(std::unique_ptr<ValueData>& field, const ValueData* value)
{
    if (!value) {
        field.reset();
        return;
    }
    // Setting a field to the object it already holds, as with setValue1(getValue1()), needs no
    // copying.
    if (field.get() == value)
        return;
    if (!field)
        field = std::make_unique<ValueData>();
    // An existing object is overwritten in place, so a pointer from getValue1 or getValue2 stays
    // valid but shows the new content.
    field->copyFrom(*value);
}

void GameCommand_StateSpecificMessage::setNumber(std::unique_ptr<ValueData>& field, int32_t number)
{
    // Only a missing object is created; a present one is reused and given the integer.
    if (!field)
        field = std::make_unique<ValueData>();
    field->setInteger(number);
}
