#pragma once

#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Card;
class CommandObject_Clone;
class ValueData;

// Makes a copy of a card for a player, for a clone command: a new card of
// the same definition, owned by that player, placed where the original lies
// and put into play. The authority makes the copy at once under the player's
// next element id and tells every seat the id it used; every other seat
// waits for that word and makes the same copy under the same id, so that
// element ids stay equal on all seats. Either way the clone command learns
// the copy's id (its undo takes the copy out again) and the state pops.
class CloneState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 317;

    CloneState();
    explicit CloneState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // A read stops with false at the first field that is missing.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "CloneState"; }

    // Takes the player, the card to copy and the clone command from the map
    // on top of the return-value stack; the authority makes the copy.
    bool enterState() override;
    bool restoreState() override;
    bool leaveState() override;
    // The authority's word on a seat that waits: value 1 the player's next
    // element number after the copy, value 2 the copy's element id, 0 when
    // the authority made none. Taken only for the copying player, with
    // integers, a next number within the player's range and an id of the
    // player's range below it that names no element yet; anything else is
    // refused with a log line and the state waits on.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    int32_t getCloneID() const { return mCloneID; }
    int32_t getCommandObjectID() const { return mCommandObjectID; }
    int32_t getClonePlayerID() const { return mClonePlayerID; }
    int32_t getOriginCardID() const { return mOriginCardID; }

protected:
    // The card the copy becomes, not yet in the game; the game layer makes
    // its own kind of card.
    virtual Card* createCloneCard();

private:
    // Copies the original card under a new element id of the player, or
    // under exactly the given id; false, making nothing, when the original
    // is gone.
    bool makeClone(int32_t givenElementID);
    // The command that pushed the state, or null.
    CommandObject_Clone* cloneCommand() const;
    bool acceptsClone(int32_t nextNumber, int32_t cloneID) const;
    bool refuseClone(const char* reason, int32_t value) const;

    // Element id of the copy, once made.
    int32_t mCloneID = 0;
    // Element id of the clone command.
    int32_t mCommandObjectID = 0;
    // Id of the player who owns the copy.
    int32_t mClonePlayerID = 0;
    // Element id of the card to copy.
    int32_t mOriginCardID = 0;
};
