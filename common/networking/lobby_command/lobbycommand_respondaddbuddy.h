/*
 * Declares the answer to a buddy invitation, which names both users itself, beside the account ID
 * of the base class. Cloning and a trip through the stream both keep the three fields declared
 * here.
 */
#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <cstdint>
#include <string>

// The answer to a buddy invitation: 1 yes, 0 no (the value is passed on as
// it came).
class LobbyCommand_RespondAddBuddy : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 284;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_RespondAddBuddy"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Respond Add Buddy Lobby Command"; }

    int32_t getRequestingUserID() const { return mRequestingUserID; }
    void setRequestingUserID(int32_t accountID) { mRequestingUserID = accountID; }
    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    int32_t getYesOrNo() const { return mYesOrNo; }
    void setYesOrNo(int32_t yesOrNo) { mYesOrNo = yesOrNo; }

private:
    int32_t mRequestingUserID = 0;
    int32_t mTargetUserID = 0;
    // An integer rather than a bool, so a value other than 0 or 1 survives reading, copying and
    // writing. The default 0 means no, so a command whose answer was never set does not accept the
    // invitation.
    int32_t mYesOrNo = 0;
};
