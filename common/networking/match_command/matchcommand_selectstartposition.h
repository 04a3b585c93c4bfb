/*
 * Declares a command with two uses, told apart by the selected position alone. The setters do not
 * touch each other's field, so a command can hold a choice and a list at once; the choice then
 * wins on execution.
 */
#pragma once

#include "common/networking/match_command/matchcommand.h"

#include <cstdint>
#include <string>
#include <vector>

// Start positions: without a chosen one, the positions a player may choose
// from; with one, the player's choice.
class MatchCommand_SelectStartPosition : public MatchCommand
{
public:
    static constexpr int32_t kClassID = 102;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MatchCommand_SelectStartPosition"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Select Start Position Match Command"; }

    int32_t getSelectedPosition() const { return mSelectedPosition; }
    void setSelectedPosition(int32_t position) { mSelectedPosition = position; }
    // Returns a copy, so changing it leaves the command as it was.
    std::vector<int32_t> getAvailablePositions() const { return mAvailablePositions; }
    void setAvailablePositions(const std::vector<int32_t>& positions) { mAvailablePositions = positions; }
    // Appends without looking for duplicates; setAvailablePositions replaces the whole list
    // instead.
    void addAvailablePosition(int32_t position) { mAvailablePositions.push_back(position); }

private:
    // 0 stands for no choice, so a real position must be nonzero.
    int32_t mSelectedPosition = 0;
    std::vector<int32_t> mAvailablePositions;
};
