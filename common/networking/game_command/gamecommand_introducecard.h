#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <utility>

class Card;

// Tells a player which card one of the match's elements is: its element id
// and its archetype id. Unlike most game commands it carries no time table.
class GameCommand_IntroduceCard : public GameCommand
{
public:
    static constexpr int32_t kClassID = 56;

    GameCommand_IntroduceCard() = default;
    // On the game, without a copy of its time table.
    explicit GameCommand_IntroduceCard(Game* game);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_IntroduceCard"; }

    // The card of the element id (created under exactly that id when this
    // side has none) becomes the carried archetype, and the game hears of
    // its introduction. Asserts a player id.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Takes the card's element id and archetype id, both of which must be
    // set; the second value of the pair stays as it is.
    void setIntroducedCard(Card* card);
    int32_t getIntroducedCardID() const { return mIntroducedCardID; }
    // The archetype id first; the second value is carried as it is.
    const std::pair<int32_t, int32_t>& getIntroducedPropertyInstanceID() const { return mIntroducedPropertyInstanceID; }

private:
    int32_t mIntroducedCardID = 0;
    std::pair<int32_t, int32_t> mIntroducedPropertyInstanceID{0, 0};
};
