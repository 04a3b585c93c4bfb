/*
 * Declares the command that reports a card pick in a draft. Unlike commands that post an action,
 * it has no execute override of its own, so its work is limited to carrying four numbers.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The card the player picks in a drafting round, sent by the draft screen;
// nothing happens on the client.
class LobbyCommand_SelectCard : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 304;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SelectCard"; }

    // Uses the shared cloneAs helper where some sibling commands write out the new object and the
    // copyFrom call by hand. A field added to this class still has to be added to copyFrom.
    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SelectCard>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SelectCard Lobby Command"; }

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getArchetypeID() const { return mArchetypeID; }
    int32_t getInstanceNumber() const { return mInstanceNumber; }
    // Sets both halves of the card's identity in one call and is the only setter for them, so a
    // pick cannot mix the archetype of one card with the instance of another.
    void setPickedCard(int32_t archetypeID, int32_t instanceNumber)
    {
        mArchetypeID = archetypeID;
        mInstanceNumber = instanceNumber;
    }

private:
    int32_t mTournamentID = 0;
    int32_t mGroupID = 0;
    int32_t mArchetypeID = 0;
    int32_t mInstanceNumber = 0;
};
