/*
 * Declares a lobby command that holds a list of group IDs, filled from a stream, as a whole or one
 * at a time.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>
#include <vector>

// Groups the service closed: each one the model holds is deleted with its
// children.
class LobbyCommand_RemoveGroups : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 95;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_RemoveGroups"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Remove Groups Lobby Command"; }

    // Refers to the command's own list, so it shows later changes and must not outlive the
    // command.
    const std::vector<int32_t>& getGroupIDs() const { return mGroupIDs; }
    void setGroupIDs(const std::vector<int32_t>& groupIDs) { mGroupIDs = groupIDs; }
    // Doesn't look for duplicates: adding 7 twice gives a count of 2.
    void addGroupID(int32_t groupID) { mGroupIDs.push_back(groupID); }
    // An index outside the list throws std::out_of_range; with two IDs, 0 and 1 are valid.
    int32_t getGroupID(size_t index) const { return mGroupIDs.at(index); }
    int getGroupCount() const { return static_cast<int>(mGroupIDs.size()); }

private:
    // execute works through the IDs in this order.
    std::vector<int32_t> mGroupIDs;
};
