#pragma once

#include "common/networking/game_command/gamecommand.h"

#include <cstdint>
#include <utility>

// A seat selected a card, in a target step or a choice. The receiving game
// learns the card's archetype and selects it as a remote input. It carries
// no time table.
class GameCommand_CardSelected : public GameCommand
{
public:
    static constexpr int32_t kClassID = 60;

    GameCommand_CardSelected() = default;
    // On the game, without a copy of its time table, with the game's
    // select-set flag.
    explicit GameCommand_CardSelected(Game* game);

    int32_t getClassID() const override { return kClassID; }
    // Version 3 added the select-set flag.
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "GameCommand_CardSelected"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;

    // The element id; for a card of the game also its archetype id and its
    // owner.
    void setSelectedCard(int32_t elementID);
    void setSelectSet(bool selectSet) { mSelectSet = selectSet; }
    int32_t getSelectedCardID() const { return mSelectedCardID; }
    const std::pair<int32_t, int32_t>& getInstanceID() const { return mInstanceID; }
    int32_t getSelectedCardPlayerID() const { return mSelectedCardPlayerID; }
    bool getSelectSet() const { return mSelectSet; }

private:
    int32_t mSelectedCardID = 0;
    std::pair<int32_t, int32_t> mInstanceID{0, 0};
    int32_t mSelectedCardPlayerID = 0;
    bool mSelectSet = false;
};
