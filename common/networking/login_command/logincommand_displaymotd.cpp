/*
 * Carries two texts and two numbers from the stream to the user interface. Reading fills the four
 * fields, and execute() packs them into one display action and posts it to the client application,
 * without judging the display mode itself. Writing follows the same field order as reading, so the
 * two must be changed together.
 */
#include "common/networking/login_command/logincommand_displaymotd.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kMessageOfTheDayAction = 84;

} // namespace

bool LoginCommand_DisplayMOTD::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && LoginCommand::reconstructComponentFromData(stream) &&
           stream.readString(mFirstText) && stream.readInt(mDisplayMode) && stream.readInt(mSecondNumber) &&
           stream.readString(mMessage) && endReading(stream);
}

BinaryStream& LoginCommand_DisplayMOTD::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_DisplayMOTD\n");
    LoginCommand::convertComponentToData(stream);
    stream.writeString(mFirstText);
    stream.writeInt(mDisplayMode);
    stream.writeInt(mSecondNumber);
    stream.writeString(mMessage);
    annotateStream(stream, "Ending LoginCommand_DisplayMOTD\n");
    return endWriting(stream);
}

bool LoginCommand_DisplayMOTD::execute()
{
    // The arguments go in by position, so their order is part of the action's meaning. The action
    // is complete before it is posted, and this method neither touches nor deletes it afterwards.
    auto* shown = new DisplayAction(kMessageOfTheDayAction);
    shown->addArg(mFirstText);
    shown->addArg(mDisplayMode);
    shown->addArg(mSecondNumber);
    shown->addArg(mMessage);
    ClientApplication::instance()->postDisplayAction(shown);
    return true;
}

void LoginCommand_DisplayMOTD::copyFrom(NetworkCommand& target) const
{
    // The cast gives null for a target of another class, which is what the assertion checks before
    // the fields are set.
    auto* loginCommand = dynamic_cast<LoginCommand_DisplayMOTD*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->setMessageFields(mFirstText, mDisplayMode, mSecondNumber, mMessage);
}

void LoginCommand_DisplayMOTD::describe(std::string& text) const
{
    text += "Display MOTD Command\n";
    LoginCommand::describe(text);
}

void LoginCommand_DisplayMOTD::setMessageFields(const std::string& firstText, int32_t displayMode,
                                                int32_t secondNumber, const std::string& message)
{
    mFirstText = firstText;
    mDisplayMode = displayMode;
    mSecondNumber = secondNumber;
    mMessage = message;
}
