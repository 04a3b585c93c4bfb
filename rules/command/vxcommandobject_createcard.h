#pragma once

#include "common/command/commandobject.h"

#include <cstdint>
#include <string>

class Player;

// Brings a new card of an archetype into the running game. The card exists
// from the construction on: it belongs to the environment's acting player,
// or to the neutral player for a Neutral archetype, and its element id is
// left in the caller's environment under key 20001 (the originating card's
// under 20002), so that the caller can go on working with the card before
// the command runs.
class VXCard;

class VXCommandObject_CreateCard : public CommandObject
{
public:
    static constexpr int32_t kClassID = 20012;
    // Environment keys of the new card and of the card whose effect made it.
    static constexpr int32_t kNewCardKey = 20001;
    static constexpr int32_t kOriginatingCardKey = 20002;

    // For the component factory, before a stored command is read.
    VXCommandObject_CreateCard();
    // An archetype the store does not know is the fatal error "Couldn't get
    // instance data for card created with %s"; archetype id 0 fails the
    // assertion "archID".
    VXCommandObject_CreateCard(int32_t archetypeID, EvaluationEnvironment* environment);
    // The archetype is an id or an int-to-value map of the property values
    // that the archetype must have (trees are evaluated first): the first
    // archetype of the store in id order that has them all. No match, or a
    // value of another type, fails the assertion "archID".
    VXCommandObject_CreateCard(const ValueData& archetype, EvaluationEnvironment* environment);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    std::string getClassName() const override { return "VXCommandObject_CreateCard"; }

    // Announces the card and hands it on: into the acting player's hand, or
    // into play through its first play action.
    bool doCommand(CommandResult& result) override;
    bool undoCommand() override { return true; }
    // The command's own fields follow the base command's: the player (0 for
    // the neutral player), the new card and, from version 4, whether the
    // creation is announced. An unknown player fails the read.
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    bool reconstructComponentFromData(BinaryStream& stream) override;

    // The player the card is created for; null for the neutral player.
    Player* getCreatingPlayer() const { return mPlayer; }
    int32_t getNewCardID() const { return mNewCardID; }
    void setNewCardID(int32_t newCardID) { mNewCardID = newCardID; }
    bool getShowCreationMessage() const { return mShowCreationMessage; }
    void setShowCreationMessage(bool show) { mShowCreationMessage = show; }

private:
    static int32_t findArchetypeID(const ValueData& archetype, EvaluationEnvironment* environment);
    // The board's sprite of a new entity and, during the game, its message.
    void announceEntity(VXCard* card, CommandResult& result);
    // The environment copied from the command's, the galaxy its origin when
    // it has none.
    void copyEnvironment(EvaluationEnvironment& copy);

    Player* mPlayer = nullptr;
    int32_t mNewCardID = 0;
    bool mShowCreationMessage = true;
};
