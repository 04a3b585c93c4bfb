#pragma once

#include "common/game/cardlist.h"
#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <vector>

// The authority's word on which cards a reveal shows: the element ids of the
// revealed cards, in the order shown. A seat whose current state is a reveal
// takes the cards of the ids it knows; elsewhere the command does nothing.
class GameCommand_RevealCards : public GameCommand
{
public:
    static constexpr int32_t kClassID = 128;

    GameCommand_RevealCards() = default;
    explicit GameCommand_RevealCards(Game* game) : GameCommand(game) {}

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_RevealCards"; }

    // Ids of missing elements, and of elements that are no cards, are
    // skipped. True.
    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // Appends the element id of each card, in order.
    void setCards(const CardList& cards);
    const std::vector<int32_t>& getRevealedCardIDs() const { return mRevealedCardIDs; }

private:
    std::vector<int32_t> mRevealedCardIDs;
};
