#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <string>
#include <utility>

class Card;
class PlayElement;

// A seat played an action of a card, with the targets it chose. The
// receiving game learns the archetypes of the cards named, plays the action
// and selects the targets, in the order they were chosen, as remote input.
class GameCommand_ActionPlayed : public GameCommand
{
public:
    static constexpr int32_t kClassID = 59;
    // The first-card-selected value of an action whose second target was
    // chosen first.
    static constexpr int32_t kTarget2First = 2;

    GameCommand_ActionPlayed() = default;
    // Bound to the game, with the game's select-set flag.
    explicit GameCommand_ActionPlayed(Game* game);

    int32_t getClassID() const override { return kClassID; }
    // Version 3 added the select-set flag.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ActionPlayed"; }

    // Each target selection runs only while the game accepts.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // A holder card is named by the draw deck of its owner, without an
    // archetype (nothing when the owner is unknown); any other card by its
    // element id and archetype id.
    void setOrigin(const Card* card);
    // The element id and, for a card, its archetype id and owner; nothing
    // for no element.
    void setTarget1(const PlayElement* element);
    void setTarget2(const PlayElement* element);
    void setActionID(int32_t actionID) { mActionID = actionID; }
    void setFirstCardSelected(int32_t firstCardSelected) { mFirstCardSelected = firstCardSelected; }
    void setSelectSet(bool selectSet) { mSelectSet = selectSet; }
    int32_t getOriginCardID() const { return mOrigin.cardID; }
    int32_t getTarget1ID() const { return mTarget1.cardID; }
    int32_t getTarget2ID() const { return mTarget2.cardID; }
    int32_t getActionID() const { return mActionID; }
    int32_t getFirstCardSelected() const { return mFirstCardSelected; }
    bool getSelectSet() const { return mSelectSet; }

private:
    // A card named by the command: element id, instance pair (archetype id
    // first) and, for targets, the owner.
    struct NamedCard
    {
        int32_t cardID = 0;
        std::pair<int32_t, int32_t> instanceID{0, 0};
        int32_t playerID = 0;
    };

    static void setTarget(NamedCard& target, const PlayElement* element);
    static bool readNamedCard(BinaryStream& stream, NamedCard& card, bool withPlayer);
    // Its fields, each after its label: the id's, then the name's instance
    // pair and player.
    static void writeNamedCard(BinaryStream& stream, const NamedCard& card, const char* idLabel,
                               const std::string& name, bool withPlayer);
    static void describeTarget(std::string& text, int32_t number, const NamedCard& target);
    // Gives a target of the command that carries an archetype that
    // archetype.
    void introduceTarget(const NamedCard& target) const;
    // Selects a target while the game accepts; no target is nothing.
    bool selectTarget(bool accepted, const NamedCard& target) const;

    NamedCard mOrigin;
    NamedCard mTarget1;
    NamedCard mTarget2;
    int32_t mActionID = 0;
    int32_t mFirstCardSelected = 0;
    bool mSelectSet = false;
};
