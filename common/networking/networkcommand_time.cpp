/*
 * Carries the server's time, as six numbers and a text, along with the login duration and a group
 * id. The reader accepts two layouts, chosen by the version in the header, and the writer produces
 * the newer one. Executing passes all the values on to a display action in the order in which they
 * are archived.
 */
#include "common/networking/networkcommand_time.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kServerTimeAction = 85;

} // namespace

bool NetworkCommand_Time::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !NetworkCommand::reconstructComponentFromData(stream))
        return false;
    if (version > 1) {
        if (!stream.readInt(mHour) || !stream.readInt(mMinute) || !stream.readInt(mSecond) ||
            !stream.readInt(mMonth) || !stream.readInt(mDay) || !stream.readInt(mYear) ||
            !stream.readString(mTimeText) || !stream.readInt(mLoginDuration))
            return false;
    } else {
        // Older records hold two strings in place of the time fields. They are read only to reach
        // the group id behind them, and the time fields keep their earlier values.
        std::string dropped;
        if (!stream.readString(dropped) || !stream.readString(dropped))
            return false;
    }
    // The group id closes both layouts, so it is read outside the branch.
    return stream.readInt(mGroupID) && endReading(stream);
}

BinaryStream& NetworkCommand_Time::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand_Time\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Server Time:\n");
    // The time of day goes before the date, and this order must match the reader's.
    for (int32_t value : {mHour, mMinute, mSecond, mMonth, mDay, mYear})
        stream.writeInt(value);
    stream.writeString(mTimeText);
    annotateStream(stream, "Login Duration:\n");
    stream.writeInt(mLoginDuration);
    annotateStream(stream, "Group ID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Ending NetworkCommand_Time\n");
    return endWriting(stream);
}

bool NetworkCommand_Time::execute()
{
    auto* shown = new DisplayAction(kServerTimeAction);
    // Whoever handles the action finds the arguments by position: six numbers, the text, the login
    // duration and the group id.
    for (int32_t value : {mHour, mMinute, mSecond, mMonth, mDay, mYear})
        shown->addArg(value);
    shown->addArg(mTimeText);
    shown->addArg(mLoginDuration);
    shown->addArg(mGroupID);
    ClientApplication::instance()->postDisplayAction(shown);
    return true;
}

void NetworkCommand_Time::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<NetworkCommand_Time*>(&target);
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
    // The setter takes the date first, unlike the stream order.
    clone->setServerTime(mMonth, mDay, mYear, mHour, mMinute, mSecond, mTimeText);
    clone->mLoginDuration = mLoginDuration;
    clone->mGroupID = mGroupID;
}

void NetworkCommand_Time::describe(std::string& text) const
{
    text += "Time Network Command\n";
    NetworkCommand::describe(text);
    // Only the group id reaches the log, not the time or the login duration.
    appendFormatted(text, "GroupID: %d\n", mGroupID);
}

// Six integers of one type let a swapped pair compile unnoticed. A call with 3, 14, 2020, 9, 26,
// 53 means month 3, day 14, and is archived as 9, 26, 53, 3, 14, 2020.
void NetworkCommand_Time::setServerTime(int32_t month, int32_t day, int32_t year, int32_t hour, int32_t minute,
                                        int32_t second, const std::string& timeText)
{
    mMonth = month;
    mDay = day;
    mYear = year;
    mHour = hour;
    mMinute = minute;
    mSecond = second;
    mTimeText = timeText;
}

NetworkCommand_Time& NetworkCommand_Time::setLoginDuration(int32_t seconds)
{
    mLoginDuration = seconds;
    return *this;
}
