/*
 * Carries three integers, all 0 until a setter or the stream reader fills them. The class
 * overrides reading, writing, copying and describing but not execute, so running the command is
 * left to the base class.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The player's readiness in a draft (1 ready, 0 not), sent by the draft
// screen; nothing happens on the client.
class LobbyCommand_SetDraftReady : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 305;

    int32_t getClassID() const override { return kClassID; }
    // The reader takes the version from the stream but does not branch on it. A field added later
    // needs a higher number here and a version test in the reader, or data of version 1 would fail
    // to read.
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SetDraftReady"; }

    NetworkCommand* clone() const override { return cloneAs<LobbyCommand_SetDraftReady>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "SetDraftReady Lobby Command"; }

    int32_t getTournamentID() const { return mTournamentID; }
    void setTournamentID(int32_t tournamentID) { mTournamentID = tournamentID; }
    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getReady() const { return mReady; }
    // The value is stored and sent without a range check, so 1 and 0 are a convention: a 5 would
    // go out as 5.
    void setReady(int32_t ready) { mReady = ready; }

private:
    int32_t mTournamentID = 0;
    int32_t mGroupID = 0;
    int32_t mReady = 0;
};
