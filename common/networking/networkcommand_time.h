#pragma once

#include "common/networking/networkcommand.h"

// The server's date and time with a text, how long the account has been
// logged in, and the chat group that asked for them.
class NetworkCommand_Time : public NetworkCommand
{
public:
    static constexpr int32_t kClassID = 312;

    int32_t getClassID() const override { return kClassID; }
    // Version 1 carries two texts in place of the time values, the text and
    // the login duration; they are read and dropped.
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "NetworkCommand_Time"; }

    // Display action 85: hour, minute, second, month, day, year, the text,
    // the login duration and the group id.
    bool execute() override;
    NetworkCommand* clone() const override { return cloneAs<NetworkCommand_Time>(); }
    void copyFrom(NetworkCommand& target) const override;
    void describe(std::string& text) const override;
    void getCommandName(std::string& text) const override { text += "Time Network Command"; }

    void setServerTime(int32_t month, int32_t day, int32_t year, int32_t hour, int32_t minute, int32_t second,
                       const std::string& timeText);
    NetworkCommand_Time& setLoginDuration(int32_t seconds);
    void setGroupID(int32_t groupID) { mGroupID = groupID; }
    int32_t getGroupID() const { return mGroupID; }

private:
    int32_t mHour = 0;
    int32_t mMinute = 0;
    int32_t mSecond = 0;
    int32_t mMonth = 0;
    int32_t mDay = 0;
    int32_t mYear = 0;
    std::string mTimeText;
    int32_t mLoginDuration = 0;
    int32_t mGroupID = 0;
};
