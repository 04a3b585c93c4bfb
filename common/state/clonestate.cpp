/*
 * Splits one operation between the authority, which does everything inside enterState and pops,
 * and the other seats, which only store the ids there and stay until stateSpecificMessage arrives.
 * Both paths use makeClone, with 0 for a fresh element id on the authority and the announced id
 * elsewhere. The next element number sent along lets a receiver check that id and bring its own
 * counter up to date before it makes the copy. The command is looked up by id when it is needed,
 * so the state holds no pointer to it.
 */
#include "common/state/clonestate.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/command/commandobject_clone.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/playelement.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"

#include <memory>

namespace {

// The integer of a value of the authority's word, 0 for anything else.
int32_t cloneMessageNumber(const ValueData* value)
{
    return value && value->isIntegerValue() ? value->getValueAsInteger() : 0;
}

} // namespace

CloneState::CloneState()
{
    setStateName("CloneState");
}

CloneState::CloneState(StateMachine* machine) : CancellableStateMachineState(machine)
{
    setStateName("CloneState");
}

// Entering

bool CloneState::enterState()
{
    Game* game = getGame();
    game->log("CloneState::enterState");
    createEnvironment();
    std::unique_ptr<ReturnValueMap> returnValueMap(mMachine->popReturnValueMap());
    hv_assert(returnValueMap);
    hv_assert(returnValueMap->hasIntegerKey(kPlayerReturn));
    hv_assert(returnValueMap->hasIntegerKey(kCardPlayedReturn));
    hv_assert(returnValueMap->hasIntegerKey(kMultiActionCommandObjectReturn));
    mClonePlayerID = returnValueMap->getIntegerValue(kPlayerReturn);
    mOriginCardID = returnValueMap->getIntegerValue(kCardPlayedReturn);
    mCommandObjectID = returnValueMap->getIntegerValue(kMultiActionCommandObjectReturn);
    returnValueMap.reset();
    // Another seat stops here with the state still on the stack. It creates nothing yet, because
    // the element id has to come from the authority.
    if (!game->isServerMode())
        return true;
    const bool made = makeClone(0);
    // Without its command the copy stays in play for good; the seats are
    // told all the same, so that no seat waits for ever.
    if (CommandObject_Clone* command = cloneCommand()) {
        if (made)
            command->setCloneCardID(mCloneID);
    } else {
        game->log("CloneState::enterState couldn't get commandobject!! (%d)", mCommandObjectID);
    }
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setPlayerID(mClonePlayerID);
    // Read after makeClone, so that it already counts the copy: if the copy took number 42, this
    // sends 43.
    message->setNumber1(game->getNextElementNumber(mClonePlayerID));
    message->setNumber2(made ? mCloneID : 0);
    game->sendCommandToAllPlayers(message);
    mMachine->popState();
    return true;
}

// The copy

Card* CloneState::createCloneCard()
{
    return new Card;
}

// The original is looked up before anything is created, so a failure leaves the game and mCloneID
// as they were.
bool CloneState::makeClone(int32_t givenElementID)
{
    Game* game = getGame();
    auto* source = dynamic_cast<Card*>(game->getPlayElement(mOriginCardID));
    if (!source) {
        game->log("CloneState couldn't get the card to copy (%d)", mOriginCardID);
        return false;
    }
    Card* clone = createCloneCard();
    if (givenElementID == 0)
        clone->addCardToGameForPlayer(game, mClonePlayerID);
    else
        clone->addCardToGame(game, mClonePlayerID, givenElementID);
    clone->setArchetypeID(source->getArchetypeID());
    if (PlayElement* holder = source->getContainingElement())
        clone->attachTo(holder);
    // Entering play comes after the copy has its id, its definition and its place, so effects of
    // entering find a complete card.
    clone->enterPlay(mEnvironment);
    mCloneID = clone->getElementID();
    return true;
}

CommandObject_Clone* CloneState::cloneCommand() const
{
    return dynamic_cast<CommandObject_Clone*>(getGame()->getPlayElement(mCommandObjectID));
}

// The authority's word on another seat

bool CloneState::refuseClone(const char* reason, int32_t value) const
{
    getGame()->log("CloneState refused the clone: %s (%d)", reason, value);
    return false;
}

// The next number is the authority's element counter plus one; the copy's
// number lies at or below that counter.
bool CloneState::acceptsClone(int32_t nextNumber, int32_t cloneID) const
{
    // For player 2 and a next number of 43, an id of 2 * kElementIDsPerPlayer + 42 gives number 42
    // and passes this range test and the ones below; one higher gives 43 and is refused as not
    // handed out.
    if (nextNumber < 1 || nextNumber > PlayElement::kElementIDsPerPlayer)
        return refuseClone("a next element number outside the player's range", nextNumber);
    if (cloneID == 0)
        return true;
    // Worked out in 64 bits, because an id from a message may be any integer and the difference
    // could overflow 32 bits.
    const int64_t number = int64_t{cloneID} - int64_t{mClonePlayerID} * PlayElement::kElementIDsPerPlayer;
    if (number < 1 || number >= PlayElement::kElementIDsPerPlayer)
        return refuseClone("an element id outside the player's range", cloneID);
    if (number >= nextNumber)
        return refuseClone("an element id the authority has not handed out", cloneID);
    if (getGame()->getPlayElement(cloneID))
        return refuseClone("an element id that is taken", cloneID);
    return true;
}

bool CloneState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    Game* game = getGame();
    const int32_t nextNumber = cloneMessageNumber(first);
    const int32_t cloneID = cloneMessageNumber(second);
    game->log("CloneState::stateSpecificMessage (%d,%d,%d", playerID, nextNumber, cloneID);
    if (game->isServerMode())
        return refuseClone("the authority makes its copies itself", playerID);
    if (playerID != mClonePlayerID) {
        game->log("CloneState::stateSpecificMessage player != mPlayerID! (%d)", mClonePlayerID);
        return false;
    }
    // cloneMessageNumber turns a missing or non-integer value into 0, and an id of 0 legitimately
    // means that no copy was made. The types therefore need a test of their own.
    if (!first || !first->isIntegerValue() || !second || !second->isIntegerValue())
        return refuseClone("a value that is no integer", playerID);
    if (!acceptsClone(nextNumber, cloneID))
        return false;
    // The counter follows the authority's, so that the next elements get
    // the same ids on every seat.
    if (game->getElementCounter(mClonePlayerID) < nextNumber - 1)
        game->setElementCounter(mClonePlayerID, nextNumber - 1);
    if (cloneID != 0)
        makeClone(cloneID);
    CommandObject_Clone* command = cloneCommand();
    if (!command) {
        game->log("CloneState::stateSpecificMessage couldn't get commandobject!! (%d)", mCommandObjectID);
        return false;
    }
    command->setCloneCardID(cloneID);
    mMachine->popState();
    return true;
}

// Resuming and leaving

bool CloneState::restoreState()
{
    // There is nothing to redo: a waiting seat still waits for the message, and the four archived
    // ids are what stateSpecificMessage needs to go on.
    getGame()->log("CloneState::restoreState");
    return true;
}

bool CloneState::leaveState()
{
    getGame()->log("CloneState::leaveState");
    mMachine->popEnvironment();
    return true;
}

// Archive

BinaryStream& CloneState::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CancellableStateMachineState::convertComponentToData(stream);
    // The reading loop below lists the fields in this same order; a change to one needs the same
    // change in the other.
    for (int32_t value : {mCloneID, mCommandObjectID, mClonePlayerID, mOriginCardID})
        stream.writeInt(value);
    return endWriting(stream);
}

bool CloneState::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !CancellableStateMachineState::reconstructComponentFromData(stream))
        return false;
    for (int32_t* field : {&mCloneID, &mCommandObjectID, &mClonePlayerID, &mOriginCardID}) {
        if (!stream.readInt(*field))
            return false;
    }
    return endReading(stream);
}
