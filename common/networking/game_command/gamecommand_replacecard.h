#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <utility>

class Card;
class PlayElement;

// The authority tells a seat that a card takes another's place: the new card
// is introduced, put where the target was, takes over what hung on the
// target, and the target is discarded.
class GameCommand_ReplaceCard : public GameCommand
{
public:
    static constexpr int32_t kClassID = 144;

    GameCommand_ReplaceCard() = default;
    explicit GameCommand_ReplaceCard(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_ReplaceCard"; }

    // Introduces the card as the carried archetype; when the target is a
    // card, the new card takes its place. Asserts a player id. A replacement
    // by a card that bears the target, or that the target bears, would make
    // a card hold itself: it is refused, and so is the command on the
    // authority.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Takes the card's element id and archetype id, both of which must be
    // set; the second value of the pair stays as it is.
    void setupCard(Card* card);
    void setTargetCardID(int32_t targetCardID) { mTargetCardID = targetCardID; }
    int32_t getCardID() const { return mCardID; }
    int32_t getTargetCardID() const { return mTargetCardID; }

private:
    // Puts the new card where the target is and hangs the target's cards on
    // it, each by the way it was held.
    static void takePlaceOf(Card* card, Card* target);
    // Attaches the card to the holder or moves it in, by the containment
    // type; any other type leaves it where it is.
    static void placeBy(Card* card, PlayElement* holder, int32_t containmentType);

    int32_t mCardID = 0;
    std::pair<int32_t, int32_t> mPropertyInstanceID{0, 0};
    int32_t mTargetCardID = 0;
};
