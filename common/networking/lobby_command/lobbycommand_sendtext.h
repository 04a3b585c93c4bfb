#pragma once

#include "common/networking/lobby_command/lobbycommand.h"

#include <QString>

#include <cstdint>
#include <string>

// A line said in a group, or by the service outside any group. The text is
// the chat panel's markup, kept as the peer sent it: 8-bit Latin-1 bytes.
class LobbyCommand_SendText : public LobbyCommand
{
public:
    static constexpr int32_t kClassID = 97;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "LobbyCommand_SendText"; }

    bool execute() override;
    NetworkCommand* clone() const override;
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Send Text Lobby Command"; }

    // The kinds of line.
    static constexpr int32_t kNoticeDisposition = 0;
    static constexpr int32_t kSayDisposition = 1;
    static constexpr int32_t kEmoteDisposition = 2;
    static constexpr int32_t kWhisperDisposition = 3;

    int32_t getGroupID() const { return mGroupID; }
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getTargetUserID() const { return mTargetUserID; }
    void setTargetUserID(int32_t accountID) { mTargetUserID = accountID; }
    int32_t getTextDisposition() const { return mTextDisposition; }
    void setTextDisposition(int32_t disposition) { mTextDisposition = disposition; }
    const std::string& getText() const { return mText; }
    void setText(const std::string& text) { mText = text; }
    // The markup as it travels: Latin-1, each character beyond it written as
    // a character reference ("&#1046;"), which the receiver's markup reader
    // turns back into the character.
    void setMarkup(const QString& markup);
    // The text's bytes read as Latin-1.
    QString getMarkup() const;

private:
    int32_t mGroupID = 0;
    int32_t mTargetUserID = 0;
    int32_t mTextDisposition = 0;
    std::string mText;
};
