/*
 * Moves one login name through the stream, a copy and a description, each time after the base
 * class's part. Reader and writer must keep that order, because the name is found only by its
 * place in the stream.
 */
#include "common/networking/login_command/logincommand_getchallenge.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool LoginCommand_GetChallenge::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The name is this level's only field and there is one layout, so the version number is
    // fetched but not consulted here.
    return readHeader(stream, version) && LoginCommand::reconstructComponentFromData(stream) &&
           stream.readString(mLoginName) && endReading(stream);
}

BinaryStream& LoginCommand_GetChallenge::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_GetChallenge\n");
    LoginCommand::convertComponentToData(stream);
    annotateStream(stream, "Login name: ");
    stream.writeString(mLoginName);
    annotateStream(stream, "Ending LoginCommand_GetChallenge\n");
    return endWriting(stream);
}

void LoginCommand_GetChallenge::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand_GetChallenge*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->mLoginName = mLoginName;
}

void LoginCommand_GetChallenge::describe(std::string& text) const
{
    text += "Get Login Challenge\n";
    LoginCommand::describe(text);
    appendFormatted(text, "Login name: %s\n", mLoginName.c_str());
}
